#include "tools/server_discovery.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::tools {
namespace {

namespace fs = std::filesystem;

struct Case {
    std::string name;
    bool sDrive;          // this computer has a drive S:
    bool sHoldsErp;       // ... with the ERP's folder on it
    bool firstHoldsErp;   // \\SERVIDOR\c holds the ERP's folder
    bool secondIsShared;  // \\SERVER\c is a share (with or without the ERP's folder)
    bool dictionaryThere; // a file at the dictionary path after the drive probe
    SiteFields expected;
};

// "Descobrir Servidor" pressed on a temporary drive map; the fields before it are the
// window's own.
SiteFields Discover(const Case& c) {
    test::FormSandbox sandbox;
    auto& settings = sandbox.drives.settings;
    settings.firstServerCandidate = "SERVIDOR";
    settings.secondServerCandidate = "SERVER";
    if (!c.sDrive)
        settings.drives.erase('S');
    if (c.sHoldsErp)
        fs::create_directories(sandbox.drives.Host("S:\\olvaxen"));
    const fs::path first = sandbox.drives.Root() / "servidor-c";
    const fs::path second = sandbox.drives.Root() / "server-c";
    fs::create_directories(first);
    settings.shares["\\\\SERVIDOR\\C"] = first.string();
    if (c.firstHoldsErp)
        fs::create_directories(first / "Olvaxen");
    if (c.secondIsShared) {
        fs::create_directories(second);
        settings.shares["\\\\SERVER\\C"] = second.string();
    }
    if (c.dictionaryThere)
        sandbox.drives.WriteFile(c.sHoldsErp ? "S:\\olvaxen\\dat\\dtvdat_s.cdd" : "C:\\olvaxen\\dat\\dtvdat_c.cdd",
                                 "x");
    sandbox.Rebuild();

    auto& form = *sandbox.form;
    form.Edit1.SetText("D:\\");
    form.Edit5.SetText("\\\\ESTE\\c");
    form.BitBtn20.Click();
    EXPECT_TRUE(sandbox.LogLines().empty()) << c.name; // discovery logs nothing
    return {form.Edit1.Text(),     form.Edit5.Text(),      form.Edit7.Text(),
            form.Label9.Caption(), form.Label11.Caption(), form.Label16.Caption()};
}

TEST(DescobrirServidor, DriveProbeAndEachCandidate) {
    const std::string local = "c:\\olvaxen\\dat\\dtvdat_c.cdd";
    const std::string server = "S:\\olvaxen\\dat\\dtvdat_s.cdd";
    const std::string noS = "s:\\olvaxen\\ não encontrado.";
    const std::string neither = "\\\\SERVIDOR\\c não encontrado.   \\\\SERVER\\c não encontrado.";
    const std::vector<Case> cases = {
        {"no S: drive, no server",
         false,
         false,
         false,
         false,
         false,
         {"c:\\", "\\\\ESTE\\c", local, noS, neither, "Não encontrado."}},
        {"S: without the ERP, no server",
         true,
         false,
         false,
         false,
         false,
         {"c:\\", "\\\\ESTE\\c", local, noS, neither, "Não encontrado."}},
        {"S: with the ERP and its dictionary",
         true,
         true,
         false,
         false,
         true,
         {"D:\\", "\\\\ESTE\\c", server, "Já existe.", neither, "Ok."}},
        {"S: with the ERP, no dictionary",
         true,
         true,
         false,
         false,
         false,
         {"D:\\", "\\\\ESTE\\c", server, "Já existe.", neither, "Não encontrado."}},
        {"first candidate",
         false,
         false,
         true,
         true,
         false,
         {"c:\\", "\\\\SERVIDOR\\c", local, noS, "Já existe.", "Não encontrado."}},
        {"second candidate only",
         false,
         false,
         false,
         true,
         true,
         {"c:\\", "\\\\SERVER\\c", local, noS, "Já existe.", "Ok."}},
    };
    for (const auto& c : cases) {
        const SiteFields found = Discover(c);
        const SiteFields& want = c.expected;
        EXPECT_EQ(want.installRoot, found.installRoot) << c.name;
        EXPECT_EQ(want.serverName, found.serverName) << c.name;
        EXPECT_EQ(want.dictionaryPath, found.dictionaryPath) << c.name;
        EXPECT_EQ(want.letterStatus, found.letterStatus) << c.name;
        EXPECT_EQ(want.serverStatus, found.serverStatus) << c.name;
        EXPECT_EQ(want.dictionaryStatus, found.dictionaryStatus) << c.name;
    }
}

} // namespace
} // namespace olv::tools
