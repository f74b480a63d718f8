#include "platform/posix/registry_file.h"

#include "platform/posix/errors.h"
#include "platform/replacing_file.h"
#include "text/hex.h"
#include "text/names.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace olv::platform::posix {
namespace {

using Value = std::pair<std::string, std::string>;

struct Key {
    std::string path; // with its root: "HKEY_CURRENT_USER\Software\Olvaxen"
    std::vector<Value> values;
};

std::string RootName(RegistryRoot root) {
    return root == RegistryRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// "\Software\X\" -> "Software\X"; empty when a part between backslashes is empty.
std::string KeyPath(const std::string& path) {
    const auto first = path.find_first_not_of('\\');
    const auto last = path.find_last_not_of('\\');
    if (first == std::string::npos)
        return "";
    const std::string inner = path.substr(first, last - first + 1);
    return inner.find("\\\\") == std::string::npos ? inner : "";
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

// The text of a quoted field starting at `at` (the opening quote); `at` ends past the closing
// one. Nothing when the field is not closed or holds an escape that is not \\, \" or \xHH.
std::optional<std::string> Unescaped(const std::string& line, size_t& at) {
    if (at >= line.size() || line[at] != '"')
        return std::nullopt;
    std::string out;
    for (++at; at < line.size(); ++at) {
        const char c = line[at];
        if (c == '"') {
            ++at;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (at + 1 >= line.size())
            return std::nullopt;
        const char escaped = line[++at];
        if (escaped == '\\' || escaped == '"') {
            out += escaped;
            continue;
        }
        const int high = at + 1 < line.size() ? text::HexDigitValue(line[at + 1]) : -1;
        const int low = at + 2 < line.size() ? text::HexDigitValue(line[at + 2]) : -1;
        if (escaped != 'x' || high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        at += 2;
    }
    return std::nullopt;
}

bool Ignored(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos || line[0] == ';';
}

// The keys of the store's text; a line that is none of its forms fails with its number, so
// that a damaged store is said and never saved over.
Result<std::vector<Key>> Parse(const std::string& text, const std::string& file) {
    std::vector<Key> keys;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (Ignored(line))
            continue;
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            keys.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        size_t at = 0;
        const auto name = Unescaped(line, at);
        std::optional<std::string> value;
        if (name && !keys.empty() && at < line.size() && line[at] == '=') {
            ++at;
            value = Unescaped(line, at);
        }
        if (!value || at != line.size())
            return Status::Error(ErrorKind::Other,
                                 "Arquivo de registro danificado: " + file + ", linha " + std::to_string(number));
        keys.back().values.emplace_back(*name, *value);
    }
    return keys;
}

std::string Format(const std::vector<Key>& keys) {
    std::string text = "; Chaves do registro sem equivalente neste computador (Instalador Olvaxen).\n";
    for (const Key& key : keys) {
        text += "\n[" + key.path + "]\n";
        for (const auto& [name, value] : key.values)
            text += "\"" + Escaped(name) + "\"=\"" + Escaped(value) + "\"\n";
    }
    return text;
}

class FileStore {
public:
    explicit FileStore(std::string file) : file_(std::move(file)) {}

    Result<std::vector<Key>> Load() const {
        std::ifstream in(file_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return Parse(text.str(), file_);
    }

    Status Save(const std::vector<Key>& keys) const {
        const std::string text = Format(keys);
        ReplacingFile file;
        if (Status created = file.Create(file_); !created)
            return created;
        if (Status written = file.Write(text.data(), text.size()); !written)
            return written;
        return file.CommitDurably(Publish::Replace);
    }

    static Key* Find(std::vector<Key>& keys, const std::string& path) {
        for (Key& key : keys) {
            if (text::SameName(key.path, path))
                return &key;
        }
        return nullptr;
    }

private:
    std::string file_;
};

class FileKey : public RegistryKey {
public:
    FileKey(std::string file, std::string path) : store_(std::move(file)), path_(std::move(path)) {}

    std::optional<std::string> ReadString(const std::string& name) override {
        auto keys = store_.Load();
        if (!keys)
            return std::nullopt;
        const Key* key = FileStore::Find(*keys, path_);
        if (!key)
            return std::nullopt;
        for (const auto& [valueName, value] : key->values) {
            if (text::SameName(valueName, name))
                return value;
        }
        return std::nullopt;
    }

    Status WriteString(const std::string& name, const std::string& value) override {
        auto keys = store_.Load();
        if (!keys)
            return keys.AsStatus();
        Key* key = FileStore::Find(*keys, path_);
        if (!key) {
            keys->push_back({path_, {}});
            key = &keys->back();
        }
        for (auto& [valueName, old] : key->values) {
            if (text::SameName(valueName, name)) {
                old = value;
                return store_.Save(*keys);
            }
        }
        key->values.emplace_back(name, value);
        return store_.Save(*keys);
    }

private:
    FileStore store_;
    std::string path_;
};

} // namespace

FileRegistry::FileRegistry(std::string stateFolder)
    : folder_(std::move(stateFolder)), file_(folder_ + "/registro.reg") {}

OpenedKey FileRegistry::CreateKey(RegistryRoot root, const std::string& path) {
    const std::string inner = KeyPath(path);
    if (inner.empty())
        return {ErrnoStatus(EINVAL), nullptr};
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error)
        return {ErrnoStatus(error.value()), nullptr};
    const std::string full = RootName(root) + "\\" + inner;
    FileStore store(file_);
    auto keys = store.Load();
    if (!keys)
        return {keys.AsStatus(), nullptr};
    if (!FileStore::Find(*keys, full)) {
        keys->push_back({full, {}});
        if (Status saved = store.Save(*keys); !saved)
            return {std::move(saved), nullptr};
    }
    return {Status::Ok(), std::make_unique<FileKey>(file_, full)};
}

} // namespace olv::platform::posix
