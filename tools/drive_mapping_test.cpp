#include "tools/drive_mapping.h"

#include "tests/support/recording_tools.h"
#include "tests/support/sandbox.h"

#include <fstream>
#include <gtest/gtest.h>

namespace olv::tools {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr char kDictionary[] = "\\olvaxen\\dat\\dtvdat_s.cdd";

// "Mapear" on a temporary drive map: the drives C: and S: of this computer, the share
// \\SERVIDOR\c on its own folder, explorer.exe recorded.
class MapearTest : public ::testing::Test {
protected:
    MapearTest() : tools_(sandbox_.drives, {"explorer.exe"}) {
        fs::create_directories(ShareFolder());
        sandbox_.drives.settings.shares["\\\\SERVIDOR\\C"] = ShareFolder().string();
        sandbox_.Rebuild();
    }
    fs::path ShareFolder() const { return sandbox_.drives.Root() / "servidor-c"; }
    void PutServerDictionary() const {
        fs::create_directories(ShareFolder() / "olvaxen" / "dat");
        std::ofstream(ShareFolder() / "olvaxen" / "dat" / "dtvdat_s.cdd") << "cdd";
    }
    void Press(const std::string& letter, const std::string& server) {
        sandbox_.form->Edit4.SetText(letter);
        sandbox_.form->Edit5.SetText(server);
        sandbox_.form->BitBtn17.Click();
    }
    Lines Log() const { return sandbox_.LogLines(); }
    const Lines& Messages() const { return sandbox_.host.messages; }

    test::FormSandbox sandbox_;
    test::RecordingTools tools_;
};

TEST_F(MapearTest, EverythingSucceedsBothResultsEmptyAndTheDataFolderOpens) {
    PutServerDictionary();
    Press("T:", "\\\\SERVIDOR\\c");
    EXPECT_EQ((Lines{"Mapear T: em \\\\SERVIDOR\\c...", "Resultado Mapear: ", "Resultado Mapear: "}), Log());
    EXPECT_EQ((Lines{"\r"}), Messages());
    EXPECT_EQ((Lines{"explorer|" + (ShareFolder() / "olvaxen" / "dat").string() + "|"}), tools_.Starts(1));
    // The letter stays bound for the rest of the run.
    EXPECT_TRUE(sandbox_.os->Services().files.FileExists(std::string("t:") + kDictionary));
}

TEST_F(MapearTest, AlreadyMappedStillTestsAndOpensTheDataFolder) {
    PutServerDictionary();
    sandbox_.drives.WriteFile(std::string("S:") + kDictionary, "cdd");
    Press("S:", "\\\\SERVIDOR\\c");
    const std::string result = "*** Err=85 ATENÇÃO Já está mapeado.";
    EXPECT_EQ((Lines{"Mapear S: em \\\\SERVIDOR\\c...", "Resultado Mapear: " + result, "Resultado Mapear: "}), Log());
    EXPECT_EQ((Lines{result + "\r"}), Messages());
    EXPECT_EQ((Lines{"explorer|" + sandbox_.drives.Host("S:\\olvaxen\\dat").string() + "|"}), tools_.Starts(1));
}

// The three reachability tests run in order and each failure replaces the text before it.
TEST_F(MapearTest, OnlyTheLastFailureOfTheThreeTestsRemains) {
    struct Case {
        std::string name;
        std::string letter;       // S: is a drive of this computer; T: is bound by the mapping
        std::string server;       // \\SERVIDOR\c is a known share; \\NINGUEM\c is not
        bool serverDictionary;    // in the share's folder
        bool letterDictionary;    // under S:
        std::string result;       // the mapping's outcome
        std::string reachability; // the text that remains
    };
    const std::string notFound = " ATENÇÃO Nome do servidor não é válido ou não pode ser localizado.";
    const std::vector<Case> cases = {
        {"letter and both dictionaries missing", "T:", "\\\\NINGUEM\\c", false, false, "*** Err=67" + notFound,
         "Não encontrei T:" + std::string(kDictionary)},
        {"server's dictionary missing, letter's there", "S:", "\\\\SERVIDOR\\c", false, true,
         "*** Err=85 ATENÇÃO Já está mapeado.", "Não encontrei \\\\SERVIDOR\\c" + std::string(kDictionary)},
        {"letter's dictionary missing", "S:", "\\\\SERVIDOR\\c", true, false, "*** Err=85 ATENÇÃO Já está mapeado.",
         "Não encontrei S:" + std::string(kDictionary)},
        {"a letter that is no letter", "1:", "\\\\SERVIDOR\\c", true, false,
         "*** Err=1200 ATENÇÃO Letra inválida na rede.", "Não encontrei 1:" + std::string(kDictionary)},
        {"a server name that is no network path", "T:", "SERVIDOR\\c", false, false, "*** Err=67" + notFound,
         "Não encontrei T:" + std::string(kDictionary)},
    };
    for (const auto& c : cases) {
        test::FormSandbox sandbox;
        test::RecordingTools explorer(sandbox.drives, {"explorer.exe"});
        const fs::path share = sandbox.drives.Root() / "servidor-c";
        fs::create_directories(share);
        sandbox.drives.settings.shares["\\\\SERVIDOR\\C"] = share.string();
        sandbox.Rebuild();
        if (c.serverDictionary) {
            fs::create_directories(share / "olvaxen" / "dat");
            std::ofstream(share / "olvaxen" / "dat" / "dtvdat_s.cdd") << "cdd";
        }
        if (c.letterDictionary)
            sandbox.drives.WriteFile(std::string("S:") + kDictionary, "cdd");
        sandbox.form->Edit4.SetText(c.letter);
        sandbox.form->Edit5.SetText(c.server);
        sandbox.form->BitBtn17.Click();
        EXPECT_EQ((Lines{"Mapear " + c.letter + " em " + c.server + "...", "Resultado Mapear: " + c.result,
                         "Resultado Mapear: " + c.reachability}),
                  sandbox.LogLines())
            << c.name;
        EXPECT_EQ((Lines{c.result + "\r" + c.reachability}), sandbox.host.messages) << c.name;
    }
}

TEST_F(MapearTest, ALetterBoundToAnotherShareIsOnAnotherServer) {
    fs::create_directories(sandbox_.drives.Root() / "outro");
    sandbox_.drives.settings.shares["\\\\OUTRO\\C"] = (sandbox_.drives.Root() / "outro").string();
    sandbox_.Rebuild();
    Press("T:", "\\\\OUTRO\\c");
    Press("T:", "\\\\SERVIDOR\\c");
    EXPECT_EQ("Resultado Mapear: *** Err=1202 ATENÇÃO S: já está em outro servidor.", Log()[4]);
}

TEST_F(MapearTest, TheDictionaryPathTurnsToTheServersWhateverTheLetter) {
    sandbox_.form->Edit7.SetText("c:\\olvaxen\\dat\\dtvdat_c.cdd");
    Press("T:", "\\\\NINGUEM\\c");
    EXPECT_EQ("s:\\olvaxen\\dat\\dtvdat_s.cdd", sandbox_.form->Edit7.Text());
}

TEST(ServerDictionaryPath, DriveAndDictionaryInAnyCaseEveryOccurrence) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"c:\\olvaxen\\dat\\dtvdat_c.cdd", "s:\\olvaxen\\dat\\dtvdat_s.cdd"},
        {"C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD", "s:\\OLVAXEN\\DAT\\DTVDAT_s.cdd"},
        {"S:\\olvaxen\\dat\\dtvdat_s.cdd", "S:\\olvaxen\\dat\\dtvdat_s.cdd"},
        {"T:\\olvaxen\\dat\\dtvdat_c.cdd", "T:\\olvaxen\\dat\\dtvdat_s.cdd"},
        {"c:\\dtv\\c:\\a_c.cdd_C.Cdd", "s:\\dtv\\s:\\a_s.cdd_s.cdd"},
        {"d:\\olvaxen\\dat\\dtvdat_d.cdd", "d:\\olvaxen\\dat\\dtvdat_d.cdd"},
        {"", ""},
    };
    for (const auto& [before, after] : cases)
        EXPECT_EQ(after, ServerDictionaryPath(before)) << before;
}

} // namespace
} // namespace olv::tools
