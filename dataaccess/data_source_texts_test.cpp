#include "dataaccess/data_source_texts.h"

#include <gtest/gtest.h>

namespace olv::dataaccess {
namespace {

using namespace std::string_literals;

TEST(AttributeListsTest, EachEntryEndsInANulAndTheBlockInOneMore) {
    struct Case {
        std::vector<std::string> list;
        std::string block;
    };
    const std::string dictionary = "c:\\olvaxen\\dat\\dtvdat_c.cdd";
    for (const Case& c : {
             Case{RemoveAndAddList("DTVDAT", dictionary, "0", "OLVAXEN INFORMATICA install"),
                  "DSN=DTVDAT\0Dd=c:\\olvaxen\\dat\\dtvdat_c.cdd\0Exclusive=0\0"
                  "Description=OLVAXEN INFORMATICA install\0\0"s},
             Case{CreationList("DTVDAT", dictionary, "0", "OLVAXEN INFORMATICA install"),
                  "DSN=DTVDAT\0DBQ=c:\\olvaxen\\dat\\dtvdat_c.cdd\0Exclusive=0\0"
                  "Description= OLVAXEN INFORMATICA install\0CREATE_DB=\"c:\\olvaxen\\dat\\dtvdat_c.cdd\"\0\0"s},
             Case{RemoveAndAddList("DTVDAT", kUserDictionary, kExclusive, kUserDescription),
                  "DSN=DTVDAT\0Dd=C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD\0Exclusive=0\0Description=Ins.Sem.Runtime\0\0"s},
             Case{{}, "\0"s},
         }) {
        EXPECT_EQ(c.block, AttributeBlock(c.list));
    }
}

TEST(ConfigDsnParametersTest, DriverAndAttributesQuotedAsTheToolTakesThem) {
    EXPECT_EQ("/A {CONFIGDSN \"CONNX32\" \"DSN=DTVDAT|Server=localhost|Database=c:\\olvaxen\\dat\\dtvdat_c.cdd\"}",
              ConfigDsnParameters("c:\\olvaxen\\dat\\dtvdat_c.cdd"));
    // Nothing in the path is escaped.
    EXPECT_EQ("/A {CONFIGDSN \"CONNX32\" \"DSN=DTVDAT|Server=localhost|Database=S:\\a\"b\"}",
              ConfigDsnParameters("S:\\a\"b"));
}

TEST(RepairDictionaryPathTest, ServerDictionaryBecomesTheLocalOneUnderTheInstallRoot) {
    struct Case {
        const char* path;
        const char* root;
        const char* letter;
        const char* repaired;
    };
    for (const Case& c : {
             Case{"S:\\olvaxen\\dat\\dtvdat_s.cdd", "C:\\", "S:", "C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD"},
             Case{"s:\\olvaxen\\dat\\dtvdat_s.cdd", "c:\\", "S:", "C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD"},
             // Without the server letter: upper case, single backslashes, the local dictionary.
             Case{"X:\\\\olvaxen\\dat\\dtvdat_s.cdd", "C:\\", "S:", "X:\\OLVAXEN\\DAT\\DTVDAT_C.CDD"},
             Case{"c:\\olvaxen\\dat\\dtvdat_c.cdd", "C:\\", "S:", "C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD"},
             // Three backslashes: the first pair becomes one, the third stays.
             Case{"C:\\\\\\dat", "C:\\", "S:", "C:\\\\DAT"},
             // Every occurrence of the letter, and accented letters upper-cased too.
             Case{"S:\\dados S:\\configuração", "D:\\", "s:", "D:\\DADOS D:\\CONFIGURAÇÃO"},
             // An empty server letter replaces nothing.
             Case{"S:\\dtvdat_s.cdd", "C:\\", "", "S:\\DTVDAT_C.CDD"},
         }) {
        EXPECT_EQ(c.repaired, RepairDictionaryPath(c.path, c.root, c.letter)) << c.path;
    }
}

} // namespace
} // namespace olv::dataaccess
