#include "transfer/sums_text.h"

#include <gtest/gtest.h>

namespace olv::transfer {
namespace {

const std::string kHex = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
const std::string kUpper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";

// Every line form sha256sum -c accepts gives the package's sum, in lower case.
TEST(ParseSumsTest, EveryFormThatSha256sumChecks) {
    struct Case {
        std::string text;
        std::string name;
    };
    const Case cases[] = {
        {kHex + "  olvaxen.zip\n", "olvaxen.zip"},
        {kHex + " *olvaxen.zip\n", "olvaxen.zip"},
        {kHex + " olvaxen.zip\n", "olvaxen.zip"},
        {kHex + "\tolvaxen.zip\n", "olvaxen.zip"},
        {kHex + "\t*olvaxen.zip\n", "olvaxen.zip"},
        {kUpper + "  olvaxen.zip\n", "olvaxen.zip"},
        {kHex + "  olvaxen.zip\r\n", "olvaxen.zip"},
        {kHex + " *olvaxen.zip\r\n", "olvaxen.zip"},
        {"\xEF\xBB\xBF" + kHex + "  olvaxen.zip\r\n", "olvaxen.zip"},
        {kHex + "  olvaxen.zip", "olvaxen.zip"},
        {" \t" + kHex + "  olvaxen.zip\n", "olvaxen.zip"},
        {kHex + "  ./olvaxen.zip\n", "olvaxen.zip"},
        {"SHA256 (olvaxen.zip) = " + kHex + "\n", "olvaxen.zip"},
        {"SHA256 (olvaxen.zip) = " + kUpper + "\r\n", "olvaxen.zip"},
        {"SHA256(olvaxen.zip)= " + kHex + "\n", "olvaxen.zip"},
        {"SHA256 (a (1).zip) = " + kHex + "\n", "a (1).zip"},
        {"\\" + kHex + "  pasta\\\\olvaxen.zip\n", "pasta\\olvaxen.zip"},
        {"\\" + kHex + "  linha\\nquebrada.zip\n", "linha\nquebrada.zip"},
        {"\\SHA256 (a\\\\b.zip) = " + kHex + "\n", "a\\b.zip"},
        {"# comentário\n\n" + kHex + "  olvaxen.zip\n", "olvaxen.zip"},
        {kHex + "  nome com espaços.zip\n", "nome com espaços.zip"},
    };
    for (const Case& c : cases) {
        const SumsText parsed = ParseSums(c.text);
        EXPECT_EQ(parsed.sums, (std::map<std::string, std::string>{{c.name, kHex}})) << c.text;
        EXPECT_TRUE(parsed.unreadable.empty()) << c.text;
    }
}

// Lines no checker reads are kept to be shown, never taken as sums; a CR is never part of a
// name.
TEST(ParseSumsTest, UnreadableLinesAreKept) {
    const std::string cases[] = {
        kHex.substr(1) + "  olvaxen.zip",
        kHex + "0  olvaxen.zip",
        "g" + kHex.substr(1) + "  olvaxen.zip",
        kHex,
        "sha256 (olvaxen.zip) = " + kHex,
        "SHA256 (olvaxen.zip) " + kHex,
        "SHA256 (olvaxen.zip) = " + kHex + "0",
        "MD5 (olvaxen.zip) = " + kHex,
        "\\" + kHex + "  olvaxen\\x.zip",
        "\\" + kHex + "  olvaxen.zip\\",
        kHex + " *./",
        "SHA256 (./) = " + kHex,
    };
    for (const std::string& line : cases) {
        const SumsText parsed = ParseSums("\n" + line + "\r\n");
        EXPECT_TRUE(parsed.sums.empty()) << line;
        EXPECT_EQ(parsed.unreadable, std::vector<std::string>{line}) << line;
    }
    const SumsText twoCrs = ParseSums(kHex + "  olvaxen.zip\r\r\n");
    EXPECT_EQ(twoCrs.sums, (std::map<std::string, std::string>{{"olvaxen.zip\r", kHex}}));
}

TEST(ParseSumsTest, ANameWithTwoDifferentSumsHasNone) {
    const std::string other(64, 'a');
    const std::string text = kHex + "  olvaxen.zip\n" + kHex + "  outro.zip\n" + other + "  olvaxen.zip\n" + kHex +
                             "  olvaxen.zip\n" + kHex + "  outro.zip\n";
    const SumsText parsed = ParseSums(text);
    EXPECT_EQ(parsed.sums, (std::map<std::string, std::string>{{"outro.zip", kHex}}));
    EXPECT_EQ(parsed.unreadable,
              (std::vector<std::string>{kHex + "  olvaxen.zip", other + "  olvaxen.zip", kHex + "  olvaxen.zip"}));
}

TEST(ParseSumsTest, MentionsTheNameOnlyWhereItStandsAlone) {
    struct Case {
        std::string line;
        bool mentions;
    };
    const Case cases[] = {
        {kHex.substr(1) + "  olvaxen.zip", true},
        {"SHA256 (olvaxen.zip) " + kHex, true},
        {"olvaxen.zip", true},
        {"x *olvaxen.zip\r", true},
        {kHex.substr(1) + "  velho-olvaxen.zip", false},
        {kHex.substr(1) + "  olvaxen.zip.antigo", false},
        {"nada aqui", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MentionsName(c.line, "olvaxen.zip"), c.mentions) << c.line;
}

} // namespace
} // namespace olv::transfer
