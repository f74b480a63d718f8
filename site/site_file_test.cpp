// The site file between a server and its workstations, on a temporary drive map where S: is
// the server's disk.
#include "site/site_file.h"

#include "model/version.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace olv::site {
namespace {

SiteDescription Server() {
    return {"SERVIDÃO",
            "\\\\SERVIDAO\\c",
            "T:",
            "T:\\olvaxen\\dat\\dtvdat_s.cdd",
            "17/12/2026 04:30:00",
            model::kProgramVersion};
}

TEST(SiteFileText, ComesBackAsWrittenInWindows1252) {
    const std::string bytes = SiteFileText(Server());
    EXPECT_NE(bytes.find("computador=SERVID\xC3O\r\n"), std::string::npos); // Ã is one byte
    const auto read = ParseSiteFile(bytes);
    ASSERT_TRUE(read) << read.Message();
    EXPECT_EQ(read->computer, "SERVIDÃO");
    EXPECT_EQ(read->share, "\\\\SERVIDAO\\c");
    EXPECT_EQ(read->letter, "T:");
    EXPECT_EQ(read->dictionary, "T:\\olvaxen\\dat\\dtvdat_s.cdd");
    EXPECT_EQ(read->version, model::kProgramVersion);
}

TEST(SiteFileText, AValueCannotAddALine) {
    SiteDescription site = Server();
    site.computer = "X\r\nletra=Q:";
    const auto read = ParseSiteFile(SiteFileText(site));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->letter, "T:");
}

class SiteFileFill : public ::testing::Test {
protected:
    StationFields Typed() { return {"S:", "\\\\ESTACAO1\\c", "c:\\olvaxen\\dat\\dtvdat_c.cdd"}; }
    std::vector<std::string> Fill(StationFields& fields) {
        const size_t before = sandbox.form->RichEdit1.log.Size();
        FillFromSiteFile(*sandbox.form, fields);
        const auto lines = sandbox.LogLines();
        return std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end());
    }
    test::FormSandbox sandbox;
};

TEST_F(SiteFileFill, FillsTheThreeFieldsThroughTheLetterInOneLine) {
    sandbox.drives.WriteFile("S:\\OLVAXEN\\site.ini", SiteFileText(Server()));
    StationFields fields = Typed();
    const auto lines = Fill(fields);
    EXPECT_EQ(lines, std::vector<std::string>{"Dados do servidor lidos de S:\\olvaxen\\site.ini: T: \\\\SERVIDAO\\c "
                                              "T:\\olvaxen\\dat\\dtvdat_s.cdd"});
    EXPECT_EQ(fields.letter, "T:");
    EXPECT_EQ(fields.server, "\\\\SERVIDAO\\c");
    EXPECT_EQ(fields.dictionary, "T:\\olvaxen\\dat\\dtvdat_s.cdd");
}

TEST_F(SiteFileFill, FieldsGivenByTheTechnicianWin) {
    sandbox.drives.WriteFile("S:\\olvaxen\\site.ini", SiteFileText(Server()));
    StationFields fields = Typed();
    fields.keepLetter = fields.keepServer = true;
    Fill(fields);
    EXPECT_EQ(fields.letter, "S:");
    EXPECT_EQ(fields.server, "\\\\ESTACAO1\\c");
    EXPECT_EQ(fields.dictionary, "T:\\olvaxen\\dat\\dtvdat_s.cdd");
}

TEST_F(SiteFileFill, FoundThroughTheServerNameWhenTheLetterReachesNothing) {
    sandbox.drives.settings.shares["\\\\SERVIDAO\\C"] = (sandbox.drives.Root() / "S").string();
    sandbox.Rebuild();
    sandbox.drives.WriteFile("S:\\olvaxen\\site.ini", SiteFileText(Server()));
    StationFields fields = Typed();
    fields.letter = "Q:";
    fields.server = "\\\\SERVIDAO\\c";
    const auto lines = Fill(fields);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Dados do servidor lidos de \\\\SERVIDAO\\c\\olvaxen\\site.ini: T: ", 0), 0u);
}

TEST_F(SiteFileFill, AnotherVersionIsSaidAndUsed) {
    SiteDescription older = Server();
    older.version = "7-1-02";
    sandbox.drives.WriteFile("S:\\olvaxen\\site.ini", SiteFileText(older));
    StationFields fields = Typed();
    const auto lines = Fill(fields);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], std::string("Arquivo do site gravado pela versão 7-1-02 do instalador; esta é a ") +
                            model::kProgramVersion);
    EXPECT_EQ(fields.letter, "T:");
}

TEST_F(SiteFileFill, NoFileSaysNothingAndChangesNothing) {
    StationFields fields = Typed();
    EXPECT_TRUE(Fill(fields).empty());
    EXPECT_EQ(fields.letter, "S:");
}

TEST_F(SiteFileFill, AFileThatCannotBeUsedIsOneLineAndTheFieldsStay) {
    const std::string good = SiteFileText(Server());
    const std::pair<const char*, std::string> cases[] = {
        {"sem a seção [site]", ""},
        {"sem a seção [site]", std::string("\x00\xff\x13garbage\n\n=\n[", 14)},
        {"sem a seção [site]", "[outra]\r\nletra=T:\r\n"},
        {"sem formato", "[site]\r\nletra=T:\r\ncompartilhamento=\\\\S\\c\r\ndicionario=x\r\n"},
        {"formato 2 de uma versão mais nova do instalador", "[site]\r\nformato=2\r\n" + good.substr(19)},
        {"letra inválida \"TT\"", "[site]\r\nformato=1\r\nletra=TT\r\ncompartilhamento=\\\\S\\c\r\ndicionario=x\r\n"},
        {"letra inválida \"1:\"", "[site]\r\nformato=1\r\nletra=1:\r\ncompartilhamento=\\\\S\\c\r\ndicionario=x\r\n"},
        {"letra inválida \"T:\\\"",
         "[site]\r\nformato=1\r\nletra=T:\\\r\ncompartilhamento=\\\\S\\c\r\ndicionario=x\r\n"},
        {"compartilhamento inválido \"S\\c\"",
         "[site]\r\nformato=1\r\nletra=T:\r\ncompartilhamento=S\\c\r\ndicionario=x\r\n"},
    };
    for (const auto& [why, bytes] : cases) {
        SCOPED_TRACE(why);
        sandbox.drives.WriteFile("S:\\olvaxen\\site.ini", bytes);
        StationFields fields = Typed();
        const auto lines = Fill(fields);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], std::string("Arquivo do site ignorado (S:\\olvaxen\\site.ini): ") + why);
        EXPECT_EQ(fields.letter, "S:");
        EXPECT_EQ(fields.server, "\\\\ESTACAO1\\c");
        EXPECT_EQ(fields.dictionary, "c:\\olvaxen\\dat\\dtvdat_c.cdd");
    }
}

TEST_F(SiteFileFill, WrittenOnTheServersOwnDiskAndFoundByAWorkstation) {
    std::filesystem::create_directories(sandbox.drives.Host("S:\\olvaxen"));
    WriteSiteFile(*sandbox.form, "S:\\", Server());
    EXPECT_TRUE(sandbox.LogLines().empty() || sandbox.LogLines().back().rfind("Arquivo do site", 0) != 0);
    StationFields fields = Typed();
    Fill(fields);
    EXPECT_EQ(fields.dictionary, "T:\\olvaxen\\dat\\dtvdat_s.cdd");
}

TEST_F(SiteFileFill, AFailedWriteIsOneLine) {
    WriteSiteFile(*sandbox.form, "S:\\nada\\", Server());
    EXPECT_EQ(sandbox.LogLines().back().rfind("Arquivo do site não gravado em S:\\nada\\olvaxen\\site.ini: ", 0), 0u);
}

} // namespace
} // namespace olv::site
