#include "tests/support/shell_link_reader.h"

#include "text/encoding.h"
#include "text/names.h"

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace olv::test {
namespace {

class Reader {
public:
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    bool Has(size_t offset, size_t count) const { return offset + count <= bytes_.size(); }
    std::uint32_t U(size_t offset, int size) const {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(bytes_.at(offset + i));
        return value;
    }
    // A text ended by a zero, in the ANSI code page.
    std::string Ansi(size_t offset) const {
        std::string ansi;
        while (bytes_.at(offset) != '\0')
            ansi += bytes_.at(offset++);
        return text::Cp1252ToUtf8(ansi);
    }
    // `count` UTF-16 units, or up to a zero unit when count is npos.
    std::string Utf16(size_t offset, size_t count = std::string::npos) const {
        std::u16string units;
        for (size_t i = 0; i < count; ++i) {
            const auto unit = static_cast<char16_t>(U(offset + 2 * i, 2));
            if (count == std::string::npos && unit == 0)
                break;
            units += unit;
        }
        return text::Utf16ToUtf8(units);
    }

private:
    const std::string& bytes_;
};

const unsigned char kClsid[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};

void ReadLinkInfo(const Reader& r, size_t at, ParsedLink& link) {
    const std::uint32_t headerSize = r.U(at + 4, 4);
    link.localBasePath = r.Ansi(at + r.U(at + 16, 4));
    if (headerSize >= 0x24)
        link.localBasePathUnicode = r.Utf16(at + r.U(at + 28, 4));
}

} // namespace

std::optional<ParsedLink> ParseShellLink(const std::string& bytes) {
    const Reader r(bytes);
    if (!r.Has(0, 0x4C) || r.U(0, 4) != 0x4C || bytes.compare(4, 16, reinterpret_cast<const char*>(kClsid), 16) != 0)
        return std::nullopt;
    ParsedLink link;
    link.flags = r.U(0x14, 4);
    link.iconIndex = static_cast<std::int32_t>(r.U(0x38, 4));
    link.showCommand = r.U(0x3C, 4);
    try {
        size_t at = 0x4C;
        if (link.flags & 0x1)
            at += 2 + r.U(at, 2);
        if ((link.flags & 0x2) && !(link.flags & 0x100)) {
            ReadLinkInfo(r, at, link);
            at += r.U(at, 4);
        }
        std::string* fields[] = {&link.description, &link.relativePath, &link.workingFolder, &link.arguments,
                                 &link.iconLocation};
        for (int i = 0; i < 5; ++i) {
            if (!(link.flags & (0x4u << i)))
                continue;
            const size_t count = r.U(at, 2);
            *fields[i] = r.Utf16(at + 2, count);
            at += 2 + 2 * count;
        }
        for (std::uint32_t size = r.U(at, 4); size >= 4; at += size, size = r.U(at, 4)) {
            if (r.U(at + 4, 4) == 0xA0000001)
                link.environmentTarget = r.Utf16(at + 8 + 260);
        }
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
    return link;
}

std::map<std::string, std::string> LnkInfo(const std::filesystem::path& file) {
    std::map<std::string, std::string> fields;
    std::string quoted;
    for (char c : file.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const std::string command = "LC_ALL=C.UTF-8 lnkinfo '" + quoted + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return fields;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe.get())) {
        std::string line = buffer.data();
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        const auto colon = line.find(": ");
        const auto first = line.find_first_not_of('\t');
        if (colon == std::string::npos || first == std::string::npos)
            continue;
        fields[std::string(text::Trim(line.substr(first, colon - first)))] = line.substr(colon + 2);
    }
    return fields;
}

} // namespace olv::test
