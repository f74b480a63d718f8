// The link files the program writes itself, read back by the Windows shell's own link object
// (IShellLinkW + IPersistFile): the system sees the target, arguments and folder we wrote.
#include "platform/win32/windows_api.h"

#include "platform/win32/wide.h"
#include "tests/windows/temp_folder.h"
#include "tools/shell_link.h"

#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

namespace olv::tools {
namespace {

using platform::win32::Narrow;
using platform::win32::Wide;

// What the shell's link object reports for each field; a field it could not read stays empty.
struct ReadLink {
    std::string target, arguments, workingFolder, description;
};

// What the shell reads from the link file at `path`.
ReadLink LoadWithTheShell(const std::string& path) {
    ReadLink read;
    // Creates the shell's link object in-process. On failure every field stays empty, so the
    // test's comparisons fail instead of the test crashing.
    IShellLinkW* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link))))
        return read;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        // Load reads the file read-only into the link object; the getters below then answer from
        // it.
        if (SUCCEEDED(file->Load(Wide(path).c_str(), STGM_READ))) {
            wchar_t text[1024] = {};
            // GetPath can succeed with S_FALSE when the link has no path, so only S_OK counts
            // here. SLGP_RAWPATH asks for the path as stored, without expanding environment
            // variables.
            if (link->GetPath(text, 1024, nullptr, SLGP_RAWPATH) == S_OK)
                read.target = Narrow(text);
            // The buffer is cleared between calls, so a getter that writes nothing cannot leave
            // the previous field's text behind.
            text[0] = L'\0';
            if (SUCCEEDED(link->GetArguments(text, 1024)))
                read.arguments = Narrow(text);
            text[0] = L'\0';
            if (SUCCEEDED(link->GetWorkingDirectory(text, 1024)))
                read.workingFolder = Narrow(text);
            text[0] = L'\0';
            if (SUCCEEDED(link->GetDescription(text, 1024)))
                read.description = Narrow(text);
        }
        file->Release();
    }
    link->Release();
    return read;
}

class ShellLinkOnWindowsTest : public ::testing::Test {
protected:
    // COM is initialised on the test thread before CoCreateInstance runs, and the destructor
    // undoes it.
    ShellLinkOnWindowsTest() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ShellLinkOnWindowsTest() override { ::CoUninitialize(); }

    test::TempFolder temp;
};

TEST_F(ShellLinkOnWindowsTest, TheShellReadsWhatWeWrote) {
    // Non-ASCII letters in the name check that UTF-8 text survives the round trip through the
    // link's wide strings.
    const std::string program = temp / "exe\\Olvaxen Ação.exe";
    ShellLink link;
    link.target = program;
    // Quotes and backslashes in the arguments must come back unchanged.
    link.arguments = "/empresa 1 \"C:\\olvaxen\\dat\"";
    link.workingFolder = temp / "exe";
    link.description = "Olvaxen Sistema Geral";
    std::string bytes;
    ASSERT_TRUE(BuildShellLink(link, bytes));
    // The upper-case extension checks that the shell still loads the file.
    const std::string file = temp / "Olvaxen.LNK";
    test::Spill(file, bytes);

    const ReadLink read = LoadWithTheShell(file);
    EXPECT_EQ(read.target, program);
    EXPECT_EQ(read.arguments, link.arguments);
    EXPECT_EQ(read.workingFolder, link.workingFolder);
    EXPECT_EQ(read.description, link.description);
}

// The support shortcut's target is a web address: the shell reads it as the link's path.
TEST_F(ShellLinkOnWindowsTest, TheShellReadsAWebAddressAsTheTarget) {
    ShellLink link;
    // A non-ASCII letter in the query must also come back unchanged.
    link.target = "https://www.olvaxen.com.br/suporte?canal=instalador&origem=ícone";
    link.description = "OLVAXEN Chamar Suporte";
    link.iconLocation = "C:\\OLVAXEN\\imagens\\apoio.ico";
    std::string bytes;
    ASSERT_TRUE(BuildShellLink(link, bytes));
    const std::string file = temp / "OLVAXEN Chamar Suporte.lnk";
    test::Spill(file, bytes);

    const ReadLink read = LoadWithTheShell(file);
    EXPECT_EQ(read.target, link.target);
    // No arguments were set, so the shell must report none.
    EXPECT_EQ(read.arguments, "");
    EXPECT_EQ(read.description, link.description);
}

} // namespace
} // namespace olv::tools
