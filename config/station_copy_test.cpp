#include "config/station_copy.h"

#include "config/test_helpers.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_clock.h"

#include <gtest/gtest.h>

namespace olv::config {
namespace {

using testing::Fixture;
using testing::ReplaceLine;

const std::string kLocal = "C:\\olvaxen\\exe\\estacao.ini";
const std::string kServer = "S:\\olvaxen\\exe\\estacao.ini";
const std::string kKept = "C:\\olvaxen\\exe\\estacao240307142437.ini";

// The file that the seven keys make of `text` (a station file as written on drive C:).
std::string WithServerKeys(std::string text, const std::string& name) {
    text = ReplaceLine(text, "letra=C:", "letra=S:");
    text = ReplaceLine(text, "nome=\\\\SERVIDOR\\c", "nome=" + name);
    text = ReplaceLine(text, "path_sis=C:\\Olvaxen\\", "path_sis=S:\\Olvaxen\\");
    text = ReplaceLine(text, "path_rpt=C:\\Olvaxen\\rpt\\", "path_rpt=S:\\Olvaxen\\rpt11\\");
    text = ReplaceLine(text, "DIR_IMPORTA_XML=C:\\Olvaxen\\NF-e\\RECEBIDOS",
                       "DIR_IMPORTA_XML=S:\\Olvaxen\\NF-e\\RECEBIDOS\\");
    text = ReplaceLine(text, "DIR_SAFEWEB=C:\\olvaxen\\NF-e\\", "DIR_SAFEWEB=S:\\Olvaxen\\NF-e\\");
    return ReplaceLine(text, "DIR_NOT_XML=C:\\olvaxen\\NF-e\\xml\\", "DIR_NOT_XML=S:\\Olvaxen\\NF-e\\xml\\");
}

class StationCopyTest : public ::testing::Test {
protected:
    StationCopyTest() {
        sandbox.UseClock(clock);
        Form().Edit5.SetText("\\\\NOVO\\c");
        std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\exe"));
    }

    app::TForm1& Form() { return *sandbox.form; }
    std::string Read(const std::string& path) { return sandbox.drives.ReadFile(path); }
    void Write(const std::string& path, const std::string& bytes) { sandbox.drives.WriteFile(path, bytes); }
    bool Exists(const std::string& path) { return std::filesystem::exists(sandbox.drives.Host(path)); }
    void Click() { Form().BitBtn18.Click(); }

    test::TestClock clock;
    test::FormSandbox sandbox;
};

TEST_F(StationCopyTest, BothFilesPresentKeepsTheOldFileAndTakesTheServersCopy) {
    const std::string old = "[servidor]\r\nletra=C:\r\n";
    Write(kLocal, old);
    Write(kServer, Fixture("estacao_C.ini"));
    Click();
    EXPECT_EQ(sandbox.LogLines(),
              (std::vector<std::string>{"Renomeei " + kLocal, "Copiei " + kServer + " para " + kLocal}));
    EXPECT_EQ(Read(kKept), old);
    EXPECT_EQ(Read(kLocal), WithServerKeys(Fixture("estacao_C.ini"), "\\\\NOVO\\c"));
    EXPECT_EQ(Read(kServer), Fixture("estacao_C.ini"));
}

TEST_F(StationCopyTest, OnlyTheLocalFileGetsItsKeysSetInPlace) {
    Write(kLocal, Fixture("estacao_C.ini"));
    Click();
    // Nothing was copied: the one line says what was missing and what was done instead.
    EXPECT_EQ(sandbox.LogLines(),
              (std::vector<std::string>{"*** Não encontrei " + kServer +
                                        ": nada copiado; gravei 7 chaves do servidor em " + kLocal}));
    EXPECT_EQ(Read(kLocal), WithServerKeys(Fixture("estacao_C.ini"), "\\\\NOVO\\c"));
}

TEST_F(StationCopyTest, KeysMissingFromTheFileAreAddedToTheirSections) {
    std::string text = Fixture("estacao_C.ini");
    text = ReplaceLine(text, "DIR_IMPORTA_XML=C:\\Olvaxen\\NF-e\\RECEBIDOS", "");
    text.erase(text.find("[NF-ELET]"), text.find("[EMAILNOTAS]") - text.find("[NF-ELET]"));
    Write(kLocal, text);
    Click();
    std::string expected =
        ReplaceLine(text, "ATUFORPRO=SIM", "ATUFORPRO=SIM\r\nDIR_IMPORTA_XML=S:\\Olvaxen\\NF-e\\RECEBIDOS\\");
    expected = ReplaceLine(expected, "letra=C:", "letra=S:");
    expected = ReplaceLine(expected, "nome=\\\\SERVIDOR\\c", "nome=\\\\NOVO\\c");
    expected = ReplaceLine(expected, "path_sis=C:\\Olvaxen\\", "path_sis=S:\\Olvaxen\\");
    expected = ReplaceLine(expected, "path_rpt=C:\\Olvaxen\\rpt\\", "path_rpt=S:\\Olvaxen\\rpt11\\");
    expected += "\r\n[NF-ELET]\r\nDIR_SAFEWEB=S:\\Olvaxen\\NF-e\\\r\nDIR_NOT_XML=S:\\Olvaxen\\NF-e\\xml\\\r\n";
    EXPECT_EQ(Read(kLocal), expected);
}

TEST_F(StationCopyTest, NoFileCreatesOneWithTheSevenKeys) {
    Click();
    EXPECT_EQ(sandbox.LogLines(),
              (std::vector<std::string>{"*** Não encontrei " + kServer +
                                        ": nada copiado; gravei 7 chaves do servidor em " + kLocal}));
    EXPECT_EQ(Read(kLocal), "[servidor]\r\n"
                            "letra=S:\r\n"
                            "nome=\\\\NOVO\\c\r\n"
                            "path_sis=S:\\Olvaxen\\\r\n"
                            "path_rpt=S:\\Olvaxen\\rpt11\\\r\n"
                            "\r\n"
                            "[NOTA_ENTRADA]\r\n"
                            "DIR_IMPORTA_XML=S:\\Olvaxen\\NF-e\\RECEBIDOS\\\r\n"
                            "\r\n"
                            "[NF-ELET]\r\n"
                            "DIR_SAFEWEB=S:\\Olvaxen\\NF-e\\\r\n"
                            "DIR_NOT_XML=S:\\Olvaxen\\NF-e\\xml\\\r\n");
    EXPECT_TRUE(sandbox.host.messages.empty());
}

TEST_F(StationCopyTest, ASecondClickInTheSameSecondRenamesNothing) {
    Write(kLocal, "antigo\r\n");
    Write(kServer, Fixture("estacao_C.ini"));
    Click();
    Click();
    EXPECT_EQ(sandbox.LogLines(),
              (std::vector<std::string>{"Renomeei " + kLocal, "Copiei " + kServer + " para " + kLocal,
                                        "*** Não renomeei " + kLocal + " "}));
    EXPECT_EQ(Read(kKept), "antigo\r\n");
    EXPECT_EQ(Read(kLocal), WithServerKeys(Fixture("estacao_C.ini"), "\\\\NOVO\\c"));
}

TEST_F(StationCopyTest, AnotherServerLetterIsUsedWhole) {
    sandbox.drives.settings.drives['T'] = (sandbox.drives.Root() / "T").string();
    sandbox.Rebuild();
    Form().Edit5.SetText("\\\\NOVO\\c");
    Form().Edit4.SetText("T:");
    Write(kLocal, "[servidor]\r\n");
    Write("T:\\olvaxen\\exe\\estacao.ini", "[servidor]\r\nletra=X:\r\n");
    Click();
    EXPECT_EQ(sandbox.LogLines().back(), "Copiei T:\\olvaxen\\exe\\estacao.ini para " + kLocal);
    EXPECT_EQ(Read(kLocal), "[servidor]\r\nletra=T:\r\nnome=\\\\NOVO\\c\r\npath_sis=T:\\Olvaxen\\\r\n"
                            "path_rpt=T:\\Olvaxen\\rpt11\\\r\n\r\n[NOTA_ENTRADA]\r\n"
                            "DIR_IMPORTA_XML=T:\\Olvaxen\\NF-e\\RECEBIDOS\\\r\n\r\n[NF-ELET]\r\n"
                            "DIR_SAFEWEB=T:\\Olvaxen\\NF-e\\\r\nDIR_NOT_XML=T:\\Olvaxen\\NF-e\\xml\\\r\n");
}

TEST_F(StationCopyTest, AnLfFileKeepsItsOtherLinesAndItsLineEnds) {
    Write(kLocal, "[servidor]\nletra=C:\n** comentário\n\n[NOTA_ENTRADA]\nDIR_IMPORTA_XML=C:\\x\n\n[NF-ELET]\n");
    Form().Edit5.SetText("\\\\SERVIDOR-JOÃO\\c");
    Click();
    EXPECT_EQ(Read(kLocal), "[servidor]\nletra=S:\n** comentário\nnome=\\\\SERVIDOR-JO\xC3O\\c\n"
                            "path_sis=S:\\Olvaxen\\\npath_rpt=S:\\Olvaxen\\rpt11\\\n\n"
                            "[NOTA_ENTRADA]\nDIR_IMPORTA_XML=S:\\Olvaxen\\NF-e\\RECEBIDOS\\\n\n"
                            "[NF-ELET]\nDIR_SAFEWEB=S:\\Olvaxen\\NF-e\\\nDIR_NOT_XML=S:\\Olvaxen\\NF-e\\xml\\\n");
}

TEST_F(StationCopyTest, AnEmptyServerNameIsWrittenEmpty) {
    Form().Edit5.SetText("");
    Click();
    EXPECT_NE(Read(kLocal).find("\r\nnome=\r\n"), std::string::npos);
}

// The write error reaches the technician in a message box; the window and the keys already
// written stay.
TEST_F(StationCopyTest, AKeyThatCannotBeWrittenIsShownAndEndsTheClick) {
    std::filesystem::remove_all(sandbox.drives.Host("C:\\olvaxen\\exe"));
    Click();
    EXPECT_EQ(sandbox.host.messages, std::vector<std::string>{"Unable to write to " + kLocal});
    EXPECT_FALSE(Exists(kLocal));
    EXPECT_TRUE(sandbox.LogLines().empty());
}

// The old settings stay in the kept copy; the local name then holds the seven keys alone, not
// a copy cut where the disk filled up.
TEST_F(StationCopyTest, ACopyThatFillsTheDiskIsLoggedAndTheOldFileStaysKept) {
    Write(kLocal, "antigo\r\n");
    Write(kServer, Fixture("estacao_C.ini")); // 3919 bytes
    {
        test::FileSizeLimit full(2048);
        Click();
    }
    EXPECT_EQ(sandbox.LogLines(),
              (std::vector<std::string>{"Renomeei " + kLocal, "NÃO Copiei " + kServer + " para " + kLocal}));
    EXPECT_EQ(Read(kKept), "antigo\r\n");
    EXPECT_EQ(Read(kLocal).substr(0, 22), "[servidor]\r\nletra=S:\r\n");
    EXPECT_EQ(Read(kLocal).find("[BANCO]"), std::string::npos);
}

// Setting a key rewrites the whole file: on a full disk the file stays exactly as it was.
TEST_F(StationCopyTest, AKeyWriteOnAFullDiskLeavesTheFileAsItWas) {
    Write(kLocal, Fixture("estacao_C.ini"));
    {
        test::FileSizeLimit full(2048);
        Click();
    }
    EXPECT_EQ(sandbox.host.messages, std::vector<std::string>{"Unable to write to " + kLocal});
    EXPECT_EQ(Read(kLocal), Fixture("estacao_C.ini"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox.drives.Host("C:\\olvaxen\\exe")),
                            std::filesystem::directory_iterator()),
              1);
}

class BadServerLetterTest : public StationCopyTest, public ::testing::WithParamInterface<std::string> {};

// Anything but a letter and its colon would look for the server's file relative to the
// current folder and write a letter the ERP cannot use: the click only says so.
TEST_P(BadServerLetterTest, ChangesNothing) {
    Write(kLocal, Fixture("estacao_C.ini"));
    Write(kServer, "servidor\r\n");
    Form().Edit4.SetText(GetParam());
    Click();
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{"*** Letra do servidor inválida: \"" + GetParam() + "\""});
    EXPECT_EQ(Read(kLocal), Fixture("estacao_C.ini"));
    EXPECT_FALSE(Exists(kKept));
}

INSTANTIATE_TEST_SUITE_P(Letters, BadServerLetterTest,
                         ::testing::Values("", "S", "S:\\", "SS:", "1:", "\\\\SERVIDOR\\c"), testing::CaseName());

} // namespace
} // namespace olv::config
