#include "tools/shell_link.h"

#include "tests/support/sandbox.h"
#include "tests/support/shell_link_reader.h"
#include "text/paths.h"

#include <fstream>
#include <gtest/gtest.h>

namespace olv::tools {
namespace {

struct LinkCase {
    const char* title;
    ShellLink link;
    const char* lnkinfoTarget; // the label under which lnkinfo shows the target
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.title;
}

class ShellLinkTest : public ::testing::TestWithParam<LinkCase> {
protected:
    std::filesystem::path Write(const ShellLink& link) {
        std::string bytes;
        EXPECT_TRUE(BuildShellLink(link, bytes).ok);
        const auto path = drives_.Root() / "atalho.lnk";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    test::TempDriveMap drives_;
};

TEST_P(ShellLinkTest, BothReadersFindEveryField) {
    const ShellLink& link = GetParam().link;
    const auto file = Write(link);

    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto parsed = test::ParseShellLink(bytes);
    ASSERT_TRUE(parsed);
    const bool local = text::IsDrivePath(link.target);
    EXPECT_EQ(link.target, parsed->localBasePathUnicode); // a web address too, for the readers of the link info
    EXPECT_EQ(local ? "" : link.target, parsed->environmentTarget);
    EXPECT_EQ(link.arguments, parsed->arguments);
    EXPECT_EQ(link.workingFolder, parsed->workingFolder);
    EXPECT_EQ(link.description, parsed->description);
    EXPECT_EQ(link.relativePath, parsed->relativePath);
    EXPECT_EQ(link.iconLocation, parsed->iconLocation);
    EXPECT_EQ(link.iconIndex, parsed->iconIndex);
    EXPECT_EQ(1u, parsed->showCommand); // a normal window

    auto info = test::LnkInfo(file);
    ASSERT_FALSE(info.empty()) << "lnkinfo could not read the file";
    EXPECT_EQ(link.target, info[GetParam().lnkinfoTarget]);
    const std::pair<const char*, const std::string*> optional[] = {{"Command line arguments", &link.arguments},
                                                                   {"Working directory", &link.workingFolder},
                                                                   {"Description", &link.description},
                                                                   {"Relative path", &link.relativePath},
                                                                   {"Icon location", &link.iconLocation}};
    for (const auto& [label, value] : optional) {
        if (value->empty())
            EXPECT_EQ(0u, info.count(label)) << label;
        else
            EXPECT_EQ(*value, info[label]) << label;
    }
}

ShellLink Program(std::string target, std::string arguments, std::string folder) {
    ShellLink link;
    link.target = std::move(target);
    link.arguments = std::move(arguments);
    link.workingFolder = std::move(folder);
    link.relativePath = RelativeLinkPath("C:\\Users\\tecnico\\Desktop", link.target);
    return link;
}

ShellLink Support() {
    ShellLink link;
    link.target = "https://www.olvaxen.com.br/suporte?canal=instalador&origem=ícone";
    link.description = "OLVAXEN Chamar Suporte";
    link.iconLocation = "C:\\OLVAXEN\\imagens\\apoio.ico";
    return link;
}

ShellLink WithDescription(ShellLink link, std::string description, int icon) {
    link.description = std::move(description);
    link.iconLocation = link.target;
    link.iconIndex = icon;
    return link;
}

INSTANTIATE_TEST_SUITE_P(
    Links, ShellLinkTest,
    ::testing::Values(
        LinkCase{"Program", Program("C:\\olvaxen\\exe\\olvaxen.exe", "", "C:\\olvaxen\\exe\\"), "Local path"},
        LinkCase{"BlanksAndAccents",
                 Program("C:\\Olvaxen Gestão\\exe\\Emissão de Nota.exe", "-x \"a b\" /ç", "C:\\Olvaxen Gestão\\exe\\"),
                 "Local path"},
        LinkCase{"OutsideTheAnsiCodePage",
                 WithDescription(Program("D:\\Łódź\\prog.exe", "", "D:\\Łódź\\"), "Olá, Łódź", 3), "Local path"},
        LinkCase{"WebAddress", Support(), "Environment variables location"}),
    [](const auto& info) { return std::string(info.param.title); });

TEST(ShellLink, AnsiPathIsTheCodePageSpellingOfTheTarget) {
    const struct {
        const char* target;
        const char* ansi;
    } cases[] = {{"C:\\olvaxen\\exe\\Ação.exe", "C:\\olvaxen\\exe\\A\xE7\xE3o.exe"},
                 {"D:\\Łódź\\prog.exe", "D:\\?\xF3"
                                        "d?\\prog.exe"}};
    for (const auto& c : cases) {
        std::string bytes;
        ASSERT_TRUE(BuildShellLink(Program(c.target, "", ""), bytes).ok);
        const auto base = bytes.find(std::string(c.ansi) + '\0');
        EXPECT_NE(std::string::npos, base) << c.target;
    }
}

TEST(ShellLink, FlagsNameOnlyTheFieldsPresent) {
    std::string bytes;
    ASSERT_TRUE(BuildShellLink(Program("C:\\olvaxen\\exe\\finora.exe", "", "C:\\olvaxen\\exe\\"), bytes).ok);
    const auto parsed = test::ParseShellLink(bytes);
    ASSERT_TRUE(parsed);
    // link info, relative path, working folder, Unicode; no name, arguments or icon
    EXPECT_EQ(0x2u | 0x8u | 0x10u | 0x80u, parsed->flags);

    ASSERT_TRUE(BuildShellLink(Support(), bytes).ok);
    // link info, name, icon, Unicode, target in the environment block
    EXPECT_EQ(0x2u | 0x4u | 0x40u | 0x80u | 0x200u, test::ParseShellLink(bytes)->flags);
}

TEST(ShellLink, TargetTooLongForTheShellIsRefused) {
    std::string bytes;
    const Status status = BuildShellLink(Program("C:\\" + std::string(257, 'a'), "", ""), bytes);
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.message.empty());
    EXPECT_TRUE(BuildShellLink(Program("C:\\" + std::string(256, 'a'), "", ""), bytes).ok);
}

TEST(ShellLink, RelativePathFromTheLinkFolder) {
    const struct {
        const char* folder;
        const char* target;
        const char* relative;
    } cases[] = {
        {"C:\\Users\\tecnico\\Desktop", "C:\\olvaxen\\exe\\olvaxen.exe", "..\\..\\..\\olvaxen\\exe\\olvaxen.exe"},
        {"C:\\OLVAXEN", "c:\\olvaxen\\exe\\finora.exe", ".\\exe\\finora.exe"},
        {"C:\\olvaxen\\exe", "C:\\OLVAXEN\\EXE\\finora.exe", ".\\finora.exe"},
        {"C:\\Gestão\\ação", "C:\\GESTÃO\\AÇÃO\\x.exe", ".\\x.exe"},
        {"C:\\", "C:\\olvaxen\\exe\\olvaxen.exe", ".\\olvaxen\\exe\\olvaxen.exe"},
        {"C:\\olvaxen\\exe\\", "C:\\olvaxen\\bin\\a.exe", "..\\bin\\a.exe"},
        {"D:\\Desktop", "C:\\olvaxen\\exe\\olvaxen.exe", ""},
        {"", "C:\\olvaxen\\exe\\olvaxen.exe", ""},
        {"C:\\Desktop", "https://www.olvaxen.com.br/suporte", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.relative, RelativeLinkPath(c.folder, c.target)) << c.folder << " -> " << c.target;
}

} // namespace
} // namespace olv::tools
