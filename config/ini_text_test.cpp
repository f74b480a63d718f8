#include "config/ini_text.h"

#include "config/test_helpers.h"

#include <gtest/gtest.h>

namespace olv::config {
namespace {

struct KeyCase {
    const char* what;
    std::string text;
    std::string section, key, value;
    std::string expected;
};

class SetIniKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SetIniKeyTest, EditsOnlyTheKeysLine) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(SetIniKey(c.text, c.section, c.key, c.value, LineEndOf(c.text)), c.expected) << c.what;
}

const std::string kStation = "**** Estacao.ini\r\n"
                             "[servidor] \r\n"
                             "letra=C:\r\n"
                             "nome=\\\\SERVIDOR\\c\r\n"
                             "\r\n"
                             "[TITULOS]\r\n"
                             "** 0=VERS\xC3O ORIGINAL E 1= VERS\xC3O NOVA\r\n"
                             "VERSAO=1\r\n"
                             "\r\n"
                             "[DUPLICATA]\r\n"
                             "VERSAO=1\r\n";

std::string Replaced(const std::string& from, const std::string& to) {
    std::string text = kStation;
    return text.replace(text.find(from), from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetIniKeyTest,
    ::testing::Values(
        KeyCase{"found key, header with a blank after ]", kStation, "servidor", "letra",
                "S:", Replaced("letra=C:", "letra=S:")},
        KeyCase{"section and key in another case", kStation, "SERVIDOR", "NOME", "\\\\NOVO\\c",
                Replaced("nome=\\\\SERVIDOR\\c", "NOME=\\\\NOVO\\c")},
        KeyCase{"accented section and key in another case", "[Seção]\r\nopção=1\r\n", "SEÇÃO", "OPÇÃO", "2",
                "[Seção]\r\nOPÇÃO=2\r\n"},
        KeyCase{"only the key of the named section", kStation, "duplicata", "VERSAO", "2",
                kStation.substr(0, kStation.size() - 10) + "VERSAO=2\r\n"},
        KeyCase{"a ** line is passed over", kStation, "TITULOS", "VERSAO", "2", Replaced("VERSAO=1", "VERSAO=2")},
        KeyCase{"missing key goes after the section's last line", kStation, "servidor", "path_sis", "S:\\Olvaxen\\",
                Replaced("nome=\\\\SERVIDOR\\c\r\n", "nome=\\\\SERVIDOR\\c\r\npath_sis=S:\\Olvaxen\\\r\n")},
        KeyCase{"missing key in the last section", kStation, "DUPLICATA", "PESQUISA", "0", kStation + "PESQUISA=0\r\n"},
        KeyCase{"missing section goes at the end after an empty line", kStation, "NF-ELET", "DIR_SAFEWEB", "S:\\x\\",
                kStation + "\r\n[NF-ELET]\r\nDIR_SAFEWEB=S:\\x\\\r\n"},
        KeyCase{"empty file", "", "servidor", "letra", "S:", "[servidor]\r\nletra=S:\r\n"},
        KeyCase{"last line without a line end", "[a]\r\nk=1", "a", "j", "2", "[a]\r\nk=1\r\nj=2\r\n"},
        KeyCase{"last line without a line end, key found", "[a]\r\nk=1", "a", "k", "2", "[a]\r\nk=2"},
        KeyCase{"blanks around the key and text after ]", "[ a ] ; x\r\n  k = 1\r\n", "a", "k", "2",
                "[ a ] ; x\r\nk=2\r\n"},
        KeyCase{"LF file keeps LF", "[a]\nk=1\n\n[b]\nm=1\n", "a", "j", "2", "[a]\nk=1\nj=2\n\n[b]\nm=1\n"},
        KeyCase{"LF file, new section", "[a]\nk=1\n", "c", "j", "2", "[a]\nk=1\n\n[c]\nj=2\n"},
        KeyCase{"first of two sections of one name", "[a]\nk=1\n[a]\nk=2\n", "a", "k", "3", "[a]\nk=3\n[a]\nk=2\n"},
        KeyCase{"a key of the next section is not this one's", "[a]\r\n\r\n[b]\r\nk=1\r\n", "a", "k", "2",
                "[a]\r\nk=2\r\n\r\n[b]\r\nk=1\r\n"}),
    testing::CaseName());

TEST(LineEndOf, FollowsTheFirstLineOfTheFile) {
    EXPECT_EQ(LineEndOf(""), "\r\n");
    EXPECT_EQ(LineEndOf("[a]"), "\r\n");
    EXPECT_EQ(LineEndOf("[a]\r\nk=1\n"), "\r\n");
    EXPECT_EQ(LineEndOf("[a]\nk=1\r\n"), "\n");
}

} // namespace
} // namespace olv::config
