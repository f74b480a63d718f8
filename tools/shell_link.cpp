#include "tools/shell_link.h"

#include "text/encoding.h"
#include "text/names.h"
#include "text/paths.h"

#include <cstdint>
#include <vector>

namespace olv::tools {
namespace {

// The class identifier every shell link starts with: 00021401-0000-0000-C000-000000000046.
constexpr unsigned char kLinkClsid[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                          0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

enum LinkFlags : std::uint32_t {
    kHasLinkInfo = 0x2,
    kHasName = 0x4,
    kHasRelativePath = 0x8,
    kHasWorkingDir = 0x10,
    kHasArguments = 0x20,
    kHasIconLocation = 0x40,
    kIsUnicode = 0x80,
    kHasExpString = 0x200,
};

constexpr std::uint32_t kHeaderSize = 0x4C;
constexpr std::uint32_t kShowNormal = 1;
constexpr std::uint32_t kLinkInfoHeaderSize = 0x24; // with the Unicode offsets
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr std::uint32_t kDriveUnknown = 0;
constexpr std::uint32_t kDriveFixed = 3;
constexpr std::uint32_t kEnvironmentBlockSize = 0x314;
constexpr std::uint32_t kEnvironmentBlockSignature = 0xA0000001;
constexpr size_t kMaxPath = 260;

class Writer {
public:
    void U16(std::uint32_t value) { Little(value, 2); }
    void U32(std::uint32_t value) { Little(value, 4); }
    void Zeros(size_t count) { bytes.append(count, '\0'); }
    void Raw(const std::string& data) { bytes += data; }
    std::string bytes;

private:
    void Little(std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
};

// The target's volume (a fixed drive with no label; of no known kind for a web address) and its
// path, ANSI and Unicode.
std::string LinkInfo(const std::string& target, std::uint32_t driveType) {
    Writer volume;
    volume.U32(0x11); // size: the four fields and the empty label
    volume.U32(driveType);
    volume.U32(0); // serial number: unknown
    volume.U32(0x10);
    volume.Zeros(1);

    const std::string ansiPath = text::Utf8ToCp1252(target) + '\0';
    const std::string unicodePath = text::Utf16LeBytes(text::Utf8ToUtf16(target)) + std::string(2, '\0');
    const std::uint32_t volumeOffset = kLinkInfoHeaderSize;
    const std::uint32_t basePathOffset = volumeOffset + static_cast<std::uint32_t>(volume.bytes.size());
    const std::uint32_t suffixOffset = basePathOffset + static_cast<std::uint32_t>(ansiPath.size());
    const std::uint32_t unicodePathOffset = suffixOffset + 1;
    const std::uint32_t unicodeSuffixOffset = unicodePathOffset + static_cast<std::uint32_t>(unicodePath.size());
    const std::uint32_t size = unicodeSuffixOffset + 2;

    Writer w;
    w.U32(size);
    w.U32(kLinkInfoHeaderSize);
    w.U32(kVolumeIdAndLocalBasePath);
    w.U32(volumeOffset);
    w.U32(basePathOffset);
    w.U32(0); // no network location
    w.U32(suffixOffset);
    w.U32(unicodePathOffset);
    w.U32(unicodeSuffixOffset);
    w.Raw(volume.bytes);
    w.Raw(ansiPath);
    w.Zeros(1); // empty common path suffix
    w.Raw(unicodePath);
    w.Zeros(2);
    return w.bytes;
}

// The target as the shell expands it: fixed-size ANSI and Unicode fields.
std::string EnvironmentBlock(const std::string& target) {
    Writer w;
    w.U32(kEnvironmentBlockSize);
    w.U32(kEnvironmentBlockSignature);
    std::string ansi = text::Utf8ToCp1252(target);
    ansi.resize(kMaxPath, '\0');
    w.Raw(ansi);
    std::string unicode = text::Utf16LeBytes(text::Utf8ToUtf16(target));
    unicode.resize(2 * kMaxPath, '\0');
    w.Raw(unicode);
    return w.bytes;
}

struct StringField {
    std::uint32_t flag;
    const std::string& text;
};

std::string Header(std::uint32_t flags, int iconIndex) {
    Writer w;
    w.U32(kHeaderSize);
    w.Raw(std::string(reinterpret_cast<const char*>(kLinkClsid), sizeof kLinkClsid));
    w.U32(flags);
    w.U32(0);    // target attributes: not recorded
    w.Zeros(24); // creation, access and write times: not recorded
    w.U32(0);    // target size: not recorded
    w.U32(static_cast<std::uint32_t>(iconIndex));
    w.U32(kShowNormal);
    w.U16(0); // no hot key
    w.Zeros(10);
    return w.bytes;
}

// The names after the drive ("C:\\a\\b" -> a, b).
std::vector<std::string_view> Components(std::string_view path) {
    return text::SplitPath(path.substr(3));
}

} // namespace

Status BuildShellLink(const ShellLink& link, std::string& bytes) {
    const bool local = text::IsDrivePath(link.target);
    if (text::Utf8ToUtf16(link.target).size() >= kMaxPath)
        return Status::Error("caminho longo demais: " + link.target);

    const StringField strings[] = {{kHasName, link.description},
                                   {kHasRelativePath, link.relativePath},
                                   {kHasWorkingDir, link.workingFolder},
                                   {kHasArguments, link.arguments},
                                   {kHasIconLocation, link.iconLocation}};
    // A web address is the target of the environment block, which the shell reads in place of
    // the link info, and of the link info too, which is all some shells' link objects read.
    std::uint32_t flags = kIsUnicode | kHasLinkInfo | (local ? 0u : std::uint32_t{kHasExpString});
    Writer body;
    body.Raw(LinkInfo(link.target, local ? kDriveFixed : kDriveUnknown));
    for (const auto& field : strings) {
        if (field.text.empty())
            continue;
        const std::u16string units = text::Utf8ToUtf16(field.text);
        if (units.size() > 0xFFFF)
            return Status::Error("texto longo demais: " + field.text.substr(0, 40));
        flags |= field.flag;
        body.U16(static_cast<std::uint32_t>(units.size()));
        body.Raw(text::Utf16LeBytes(units));
    }
    if (!local)
        body.Raw(EnvironmentBlock(link.target));
    body.U32(0); // end of the extra data

    bytes = Header(flags, link.iconIndex) + body.bytes;
    return Status::Ok();
}

std::string RelativeLinkPath(const std::string& linkFolder, const std::string& target) {
    if (!text::IsDrivePath(linkFolder) || !text::IsDrivePath(target) ||
        !text::SameName(linkFolder.substr(0, 1), target.substr(0, 1)))
        return "";
    const auto from = Components(linkFolder);
    const auto to = Components(target);
    if (to.empty())
        return "";
    size_t common = 0;
    while (common < from.size() && common + 1 < to.size() && text::SameName(from[common], to[common]))
        ++common;
    std::string relative = common == from.size() ? ".\\" : "";
    for (size_t i = common; i < from.size(); ++i)
        relative += "..\\";
    for (size_t i = common; i < to.size(); ++i)
        relative += std::string(to[i]) + (i + 1 < to.size() ? "\\" : "");
    return relative;
}

} // namespace olv::tools
