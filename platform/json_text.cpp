#include "platform/json_text.h"

#include "text/encoding.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace olv::platform {
namespace {

// Results hold an object of lists of objects; nothing we write goes deeper.
constexpr int kDeepestNesting = 16;

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Result<JsonValue> Document() {
        JsonValue value;
        if (Status read = Value(value, 0); !read)
            return read;
        Blanks();
        if (at_ != text_.size())
            return Fail("texto depois do fim");
        return value;
    }

private:
    Status Fail(const std::string& what) const {
        return Status::Error(ErrorKind::Other, "JSON inválido na posição " + std::to_string(at_) + ": " + what);
    }
    void Blanks() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
            ++at_;
    }
    bool Take(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }

    Status Value(JsonValue& out, int depth) {
        if (depth > kDeepestNesting)
            return Fail("aninhamento profundo demais");
        Blanks();
        if (at_ >= text_.size())
            return Fail("fim inesperado");
        const char c = text_[at_];
        if (c == '{')
            return Object(out, depth);
        if (c == '[')
            return Array(out, depth);
        if (c == '"') {
            out.kind = JsonValue::Kind::String;
            return String(out.text);
        }
        if (Take("null"))
            return Status::Ok();
        if (Take("true") || Take("false")) {
            out.kind = JsonValue::Kind::Bool;
            out.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
            return Status::Ok();
        }
        return Number(out);
    }

    Status Number(JsonValue& out) {
        const size_t start = at_;
        while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '-' ||
                                      text_[at_] == '+' || text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E'))
            ++at_;
        if (at_ == start)
            return Fail("valor inesperado");
        out.kind = JsonValue::Kind::Number;
        out.text = std::string(text_.substr(start, at_ - start));
        return Status::Ok();
    }

    Status Object(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Object;
        ++at_;
        Blanks();
        if (Take("}"))
            return Status::Ok();
        for (;;) {
            Blanks();
            std::string name;
            if (at_ >= text_.size() || text_[at_] != '"')
                return Fail("nome esperado");
            if (Status read = String(name); !read)
                return read;
            Blanks();
            if (!Take(":"))
                return Fail("':' esperado");
            if (Status read = Value(out.members[name], depth + 1); !read)
                return read;
            Blanks();
            if (Take("}"))
                return Status::Ok();
            if (!Take(","))
                return Fail("',' ou '}' esperado");
        }
    }

    Status Array(JsonValue& out, int depth) {
        out.kind = JsonValue::Kind::Array;
        ++at_;
        Blanks();
        if (Take("]"))
            return Status::Ok();
        for (;;) {
            if (Status read = Value(out.items.emplace_back(), depth + 1); !read)
                return read;
            Blanks();
            if (Take("]"))
                return Status::Ok();
            if (!Take(","))
                return Fail("',' ou ']' esperado");
        }
    }

    // After the opening quote; UTF-16 escapes are decoded, a lone surrogate becomes U+FFFD.
    Status String(std::string& out) {
        ++at_;
        std::u16string units;
        const auto flush = [&] {
            out += text::Utf16ToUtf8(units);
            units.clear();
        };
        while (at_ < text_.size()) {
            const char c = text_[at_++];
            if (c == '"') {
                flush();
                return Status::Ok();
            }
            if (static_cast<unsigned char>(c) < 0x20)
                return Fail("caractere de controle em texto");
            if (c != '\\') {
                flush();
                out += c;
                continue;
            }
            if (at_ >= text_.size())
                break;
            const char e = text_[at_++];
            if (e == 'u') {
                if (at_ + 4 > text_.size())
                    break;
                const std::string hex(text_.substr(at_, 4));
                char* end = nullptr;
                const long unit = std::strtol(hex.c_str(), &end, 16);
                if (*end != '\0')
                    return Fail("escape \\u inválido");
                units += static_cast<char16_t>(unit);
                at_ += 4;
                continue;
            }
            flush();
            const std::string_view from = "\"\\/bfnrt", to = "\"\\/\b\f\n\r\t";
            const auto index = from.find(e);
            if (index == std::string_view::npos)
                return Fail("escape inválido");
            out += to[index];
        }
        return Fail("texto sem fim");
    }

    std::string_view text_;
    size_t at_ = 0;
};

} // namespace

std::string JsonString(std::string_view value) {
    std::string out = "\"";
    for (char32_t c : text::DecodeUtf8(value)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            text::AppendUtf8(out, c);
        }
    }
    return out + "\"";
}

const JsonValue& JsonValue::operator[](const std::string& name) const {
    static const JsonValue none;
    const auto member = members.find(name);
    return member == members.end() ? none : member->second;
}

long long JsonValue::Integer(long long otherwise) const {
    if (kind != Kind::Number)
        return otherwise;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0' ? value : otherwise;
}

Result<JsonValue> ParseJson(std::string_view document) {
    return Reader(document).Document();
}

} // namespace olv::platform
