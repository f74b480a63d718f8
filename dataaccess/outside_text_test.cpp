// Registry values, driver messages and database values as one log line each.
#include "dataaccess/outside_text.h"

#include <gtest/gtest.h>

namespace olv::dataaccess {
namespace {

TEST(OneLine, Utf8AsItIsOtherBytesAsWindows1252ControlsAsBlanks) {
    struct Case {
        std::string outside, line;
    };
    for (const Case& c : {
             Case{"C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD", "C:\\OLVAXEN\\DAT\\DTVDAT_C.CDD"},
             Case{"Instala\xC3\xA7\xC3\xA3o", "Instala\xC3\xA7\xC3\xA3o"},
             // A driver that speaks Windows-1252: "não" and "€".
             Case{"n\xE3o \x80", "n\xC3\xA3o \xE2\x82\xAC"},
             Case{"linha 1\r\nlinha\t2", "linha 1  linha 2"},
         }) {
        EXPECT_EQ(c.line, OneLine(c.outside)) << c.outside;
    }
    EXPECT_EQ(3u, CharacterCount("n\xC3\xA3o"));
}

} // namespace
} // namespace olv::dataaccess
