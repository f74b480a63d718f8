#include "config/settings_files.h"

#include "config/test_helpers.h"
#include "tests/support/sandbox.h"
#include "tests/support/test_clock.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace olv::config {
namespace {

using testing::CrLfLines;
using testing::Fixture;

const std::string kSiteFile = "C:\\olvaxen\\config.ini";
const std::string kStationFile = "C:\\olvaxen\\exe\\estacao.ini";
const std::string kPassword = "S3nh@Teste";

class SettingsFilesTest : public ::testing::Test {
protected:
    SettingsFilesTest() {
        Settings& settings = sandbox.drives.settings;
        settings.ftpHost = "ftp.olvaxen.com.br";
        settings.ftpUser = "olvaxen";
        settings.templates = {{"contato_fabricante", "contato@olvaxen.com.br"},
                              {"atendimento_fabricante", "atendimento@olvaxen.com.br"},
                              {"contabilidade", "contabilidade@escritorio.com.br"},
                              {"smtp_notas", "smtp.olvaxen.com.br"},
                              {"pop_notas", "pop.olvaxen.com.br"},
                              {"remetente_notas", "nfe@olvaxen.com.br"},
                              {"senha_notas", kPassword},
                              {"copia_notas", "copia.nfe@olvaxen.com.br"}};
        sandbox.UseClock(clock);
        Form().Edit5.SetText("\\\\SERVIDOR\\c");
        std::filesystem::create_directories(sandbox.drives.Host("C:\\olvaxen\\exe"));
    }

    app::TForm1& Form() { return *sandbox.form; }
    // The files written for the window's install root, server letter and server name.
    Status Write() { return Cria_Est_Conf(Form(), Form().Edit1.Text(), Form().Edit4.Text(), Form().Edit5.Text()); }
    std::string Read(const std::string& path) { return sandbox.drives.ReadFile(path); }
    void ServerDataAnswers() { sandbox.drives.WriteFile("S:\\olvaxen\\dat\\fatcdemp.dat", "dados"); }
    std::vector<std::string> StationLines() {
        EXPECT_TRUE(Write().ok);
        return CrLfLines(Read(kStationFile));
    }
    bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    test::TestClock clock;
    test::FormSandbox sandbox;
};

TEST_F(SettingsFilesTest, DefaultEditsWriteBothFilesAsListed) {
    ASSERT_TRUE(Write().ok);
    EXPECT_EQ(Read(kSiteFile), Fixture("config_C.ini"));
    EXPECT_EQ(Read(kStationFile), Fixture("estacao_C.ini"));
    EXPECT_EQ(sandbox.LogLines(), (std::vector<std::string>{"Criar " + kSiteFile, "Criado " + kSiteFile,
                                                            "Criar " + kStationFile, "Criado " + kStationFile}));
}

TEST_F(SettingsFilesTest, ServerDataUnderSMovesTheSharedPathsToS) {
    ServerDataAnswers();
    ASSERT_TRUE(Write().ok);
    EXPECT_EQ(Read(kSiteFile), Fixture("config_S.ini"));
    EXPECT_EQ(Read(kStationFile), Fixture("estacao_S.ini"));
}

TEST_F(SettingsFilesTest, FilesHaveTheirLineCountsAndOnlyTheVersionLinesAbove127) {
    ASSERT_TRUE(Write().ok);
    const std::string site = Read(kSiteFile);
    const std::string station = Read(kStationFile);
    for (const std::string* file : {&site, &station}) {
        EXPECT_EQ(file->substr(0, 4), "****"); // no byte-order mark
        EXPECT_EQ(file->substr(file->size() - 2), "\r\n");
        EXPECT_EQ(std::count(file->begin(), file->end(), '\n'), std::count(file->begin(), file->end(), '\r'));
    }
    const auto siteLines = CrLfLines(site);
    const auto stationLines = CrLfLines(station);
    EXPECT_EQ(siteLines.size(), 151u);
    EXPECT_EQ(std::count(siteLines.begin(), siteLines.end(), " "), 14);
    EXPECT_EQ(siteLines.front(), "**** Config.ini pelo instalador 07/03/2024 14:24:37");
    EXPECT_EQ(stationLines.size(), 200u);
    EXPECT_EQ(std::count(stationLines.begin(), stationLines.end(), ""), 15);
    std::vector<std::string> high;
    for (const auto& line : stationLines) {
        if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) > 127; }))
            high.push_back(line);
    }
    EXPECT_EQ(high, std::vector<std::string>(2, "** 0=VERS\xC3O ORIGINAL E 1= VERS\xC3O NOVA"));
    EXPECT_TRUE(std::none_of(site.begin(), site.end(), [](char c) { return static_cast<unsigned char>(c) > 127; }));
}

TEST_F(SettingsFilesTest, TimeStampFollowsTheLocaleSeparators) {
    clock.locale.dateSeparator = '-';
    clock.locale.timeSeparator = '.';
    clock.now = {2025, 12, 1, 9, 5, 3};
    EXPECT_EQ(StationLines().front(), "**** Estacao.ini pelo instalador 01-12-2025 09.05.03");
}

struct ExistingCase {
    std::vector<std::string> existing;
    std::vector<std::string> log;
    std::vector<std::string> written;
};

class ExistingFilesTest : public SettingsFilesTest, public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(ExistingFilesTest, NeverTouchesAnExistingFile) {
    for (const auto& path : GetParam().existing)
        sandbox.drives.WriteFile(path, "antigo " + path);
    ASSERT_TRUE(Write().ok);
    EXPECT_EQ(sandbox.LogLines(), GetParam().log);
    for (const auto& path : GetParam().existing)
        EXPECT_EQ(Read(path), "antigo " + path);
    for (const auto& path : GetParam().written)
        EXPECT_EQ(Read(path).substr(0, 4), "****") << path;
}

const std::string kSiteSpare = "C:\\olvaxen\\configVAZIO.ini";
const std::string kStationSpare = "C:\\olvaxen\\exe\\estacaoVAZIO.ini";

INSTANTIATE_TEST_SUITE_P(
    Names, ExistingFilesTest,
    ::testing::Values(
        ExistingCase{{kSiteFile},
                     {"Criar " + kSiteSpare, "Criado " + kSiteSpare, "Criar " + kStationFile, "Criado " + kStationFile},
                     {kSiteSpare, kStationFile}},
        ExistingCase{{kSiteFile, kSiteSpare},
                     {"Criar " + kSiteSpare, "Criar " + kStationFile, "Criado " + kStationFile},
                     {kStationFile}},
        ExistingCase{{kStationFile},
                     {"Criar " + kSiteFile, "Criado " + kSiteFile, "Criar " + kStationSpare, "Criado " + kStationSpare},
                     {kSiteFile, kStationSpare}},
        ExistingCase{{kSiteFile, kSiteSpare, kStationFile, kStationSpare},
                     {"Criar " + kSiteSpare, "Criar " + kStationSpare},
                     {}}),
    testing::CaseName());

TEST_F(SettingsFilesTest, MissingFolderEndsTheWorkAfterTheFirstCriarLine) {
    std::filesystem::remove_all(sandbox.drives.Host("C:\\olvaxen"));
    const Status written = Write();
    EXPECT_FALSE(written.ok);
    EXPECT_FALSE(written.message.empty());
    EXPECT_EQ(sandbox.LogLines(), std::vector<std::string>{"Criar " + kSiteFile});
}

TEST_F(SettingsFilesTest, MissingProgramFolderFailsAfterTheSiteFile) {
    std::filesystem::remove_all(sandbox.drives.Host("C:\\olvaxen\\exe"));
    EXPECT_FALSE(Write().ok);
    EXPECT_EQ(sandbox.LogLines(),
              (std::vector<std::string>{"Criar " + kSiteFile, "Criado " + kSiteFile, "Criar " + kStationFile}));
    EXPECT_EQ(Read(kSiteFile), Fixture("config_C.ini"));
}

TEST_F(SettingsFilesTest, AnotherInstallRootHoldsTheFilesAndGivesTheDataLetter) {
    sandbox.drives.settings.drives['D'] = (sandbox.drives.Root() / "D").string();
    std::filesystem::create_directories(sandbox.drives.Root() / "D" / "olvaxen" / "exe");
    sandbox.Rebuild();
    Form().Edit1.SetText("D:\\");
    ASSERT_TRUE(Write().ok);
    EXPECT_EQ(sandbox.LogLines().back(), "Criado D:\\olvaxen\\exe\\estacao.ini");
    const auto lines = CrLfLines(sandbox.drives.ReadFile("D:\\olvaxen\\exe\\estacao.ini"));
    EXPECT_TRUE(HasLine(lines, "letra=D:"));
    EXPECT_TRUE(HasLine(lines, "path_log=D:\\Olvaxen\\log\\"));
    EXPECT_TRUE(HasLine(lines, "DIR_TEMP=D:\\OLVAXEN\\NF-e\\TMP\\"));
}

struct LetterCase {
    std::string serverLetter;
    bool serverData;
    std::string dataLetter;
};

class DataLetterTest : public SettingsFilesTest, public ::testing::WithParamInterface<LetterCase> {};

// Only the first character of the server letter counts, in the case it was typed.
TEST_P(DataLetterTest, ComesFromTheServerLetterOnlyWhenItsDataAnswers) {
    if (GetParam().serverData)
        ServerDataAnswers();
    Form().Edit4.SetText(GetParam().serverLetter);
    const auto lines = StationLines();
    const std::string letter = GetParam().dataLetter;
    EXPECT_EQ(lines.at(2), "letra=" + letter + ":");
    EXPECT_EQ(lines.at(9), "ENDERECO=" + letter + ":\\olvaxen\\dat\\dtvdat_" + letter + ".cdd");
    EXPECT_EQ(lines.at(6), "path_log=C:\\Olvaxen\\log\\");
    EXPECT_EQ(CrLfLines(Read(kSiteFile)).at(94), "IMAGEM_FRENTE=" + letter + ":\\Olvaxen\\imagens\\frente.jpg ");
}

INSTANTIATE_TEST_SUITE_P(Letters, DataLetterTest,
                         ::testing::Values(LetterCase{"S:", false, "C"}, LetterCase{"S:", true, "S"},
                                           LetterCase{"s:", true, "s"}, LetterCase{"S", true, "S"},
                                           LetterCase{"S:\\", true, "S"}, LetterCase{"", true, "C"},
                                           LetterCase{"T:", true, "C"}, LetterCase{"\\\\SERVIDOR\\c", true, "C"}),
                         testing::CaseName());

struct EditCase {
    std::string serverName;
    std::string line; // Windows-1252
};

class ServerNameTest : public SettingsFilesTest, public ::testing::WithParamInterface<EditCase> {};

// Letters that Windows-1252 lacks become "?", as Windows' own conversion makes them.
TEST_P(ServerNameTest, IsWrittenUnchangedInWindows1252) {
    Form().Edit5.SetText(GetParam().serverName);
    EXPECT_EQ(StationLines().at(3), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Names, ServerNameTest,
                         ::testing::Values(EditCase{"", "nome="},
                                           EditCase{"\\\\SERVIDOR-JOÃO\\c", "nome=\\\\SERVIDOR-JO\xC3O\\c"},
                                           EditCase{"\\\\服务器\\c", "nome=\\\\???\\c"},
                                           EditCase{"\\\\SRV\\€", "nome=\\\\SRV\\\x80"},
                                           EditCase{"{letra}{raiz}", "nome={letra}{raiz}"}),
                         testing::CaseName());

TEST_F(SettingsFilesTest, TemplateSettingsAreFoundWhateverTheirCaseAndMissingOnesLeaveTheValueEmpty) {
    sandbox.drives.settings.templates = {{"SMTP_Notas", "mail.exemplo.com.br"}};
    sandbox.Rebuild();
    const auto lines = StationLines();
    EXPECT_TRUE(HasLine(lines, "EMAIL_HOST=mail.exemplo.com.br"));
    EXPECT_TRUE(HasLine(lines, "EMAIL_COPY="));
    EXPECT_TRUE(HasLine(lines, "EMAIL_PASS="));
}

TEST_F(SettingsFilesTest, MailboxPasswordGoesIntoTheStationFileOnly) {
    const auto lines = StationLines();
    EXPECT_TRUE(HasLine(lines, "EMAIL_PASS=" + kPassword));
    for (const auto& line : sandbox.LogLines())
        EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    EXPECT_TRUE(sandbox.host.messages.empty());
}

TEST(ShippedSettings, NameEveryTemplateSetting) {
    const auto loaded = LoadSettings(std::string(OLV_SOURCE_DIR) + "/settings/instalador.ini");
    ASSERT_TRUE(loaded) << loaded.Message();
    const Settings& settings = loaded.Value();
    for (const char* name : kTemplateSettings)
        EXPECT_EQ(settings.templates.count(name), 1u) << name;
    EXPECT_EQ(settings.templates.size(), std::size(kTemplateSettings));
    EXPECT_EQ(settings.templates.at("senha_notas"), ""); // each site sets its own
}

} // namespace
} // namespace olv::config
