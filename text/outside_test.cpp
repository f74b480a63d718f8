#include "text/outside.h"

#include <gtest/gtest.h>

namespace olv::text {
namespace {

TEST(SingleLine, ReplacesWhatWouldBreakOrSteerTheLine) {
    struct Case {
        const char* what;
        std::string outside;
        std::string line;
    } const cases[] = {
        {"plain text", "550 /x: No such file.", "550 /x: No such file."},
        {"accents kept", "Não é possível", "Não é possível"},
        {"line feed", "../x\n    <<< PARABENS", "../x?    <<< PARABENS"},
        {"carriage return and line feed", "a\r\nb", "a??b"},
        {"tab, bell, escape",
         "a\tb\x07"
         "c\x1B[31m",
         "a?b?c?[31m"},
        {"delete",
         "a\x7F"
         "b",
         "a?b"},
        {"next line (C1)",
         "a\xC2\x85"
         "b",
         "a?b"},
        {"line and paragraph separators",
         "a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c",
         "a?b?c"},
        {"nul", std::string("a\0b", 3), "a?b"},
        {"ill-formed bytes kept for the encoders", "a\xC3(b", "a\xC3(b"},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SingleLine(c.outside), c.line) << c.what;
    EXPECT_EQ(SingleLine("c:\\a\r\nb\tc", ' '), "c:\\a  b c");
}

TEST(Secrets, MasksEveryOccurrenceWithoutTellingTheLength) {
    Secrets secrets;
    secrets.Add("s3nh@");
    secrets.Add("");
    secrets.Add("s3nh@-longa");
    struct Case {
        const char* what;
        std::string text;
        std::string masked;
    } const cases[] = {
        {"none", "530 Login incorrect.", "530 Login incorrect."},
        {"one", "530 Login incorrect for s3nh@.", "530 Login incorrect for ****."},
        {"two", "s3nh@s3nh@", "********"},
        {"the longer secret whole", "PASS s3nh@-longa", "PASS ****"},
        {"a prefix is no secret", "s3nh", "s3nh"},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(secrets.Masked(c.text), c.masked) << c.what;
}

// A mask beside the rest of a secret that starts or ends with "*" would spell the secret again.
TEST(Secrets, AMaskNeverJoinsTheTextBesideItIntoTheSecret) {
    struct Case {
        std::string secret;
        std::string text;
        std::string masked;
    } const cases[] = {
        {"**ab", "**abab", "******"},
        {"ab**", "abab**", "******"},
        {"******\xFF\xFF\xFF\xFF", "********" + std::string(9, '\xFF'), "****\xFF"},
        {"**", "a**b", "a****b"}, // of "*" alone: nothing to tell
    };
    for (const auto& c : cases) {
        Secrets secrets;
        secrets.Add(c.secret);
        EXPECT_EQ(secrets.Masked(c.text), c.masked) << c.secret;
    }
}

TEST(Secrets, WithoutSecretsTextStaysAsItIs) {
    EXPECT_EQ(Secrets().Masked("senha: abc"), "senha: abc");
}

} // namespace
} // namespace olv::text
