#include "text/encoding.h"
#include "text/names.h"
#include "text/paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace olv::text {
namespace {

constexpr char32_t R = kReplacementCharacter;

// Code points as U+XXXX, so that a failing case shows what it got.
std::string Shown(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X ", static_cast<unsigned>(c));
        out += hex;
    }
    return out;
}

struct DecodeCase {
    const char* what;
    std::string bytes;
    std::u32string expected;
};

TEST(Utf8, DecodesWellFormedTextAndReplacesEachIllFormedPart) {
    const DecodeCase cases[] = {
        {"ASCII", "Olvaxen", U"Olvaxen"},
        {"two bytes", "a\xC3\xA7\xC3\xA3o", U"ação"},
        {"three bytes", "\xE2\x82\xAC", U"€"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"last of the plane", "\xEF\xBF\xBF", U"\uFFFF"},
        {"just past the surrogates", "\xEE\x80\x80", U"\uE000"},
        {"last code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"overlong two bytes", "\xC0\xAF", {R, R}},
        {"overlong C1 lead", "\xC1\xBF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"lone high surrogate", "\xED\xA0\x80", {R, R, R}},
        {"lone low surrogate", "\xED\xB0\x80", {R, R, R}},
        {"surrogate pair encoded one by one", "\xED\xA0\xBD\xED\xB8\x80", {R, R, R, R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead byte F5", "\xF5\x80", {R, R}},
        {"stray continuation", std::string("a\x80") + "b", {'a', R, 'b'}},
        {"bytes FE and FF", "\xFE\xFF", {R, R}},
        {"two-byte cut at the end", "a\xC3", {'a', R}},
        {"three-byte cut before ASCII", "\xE2\x82x", {R, 'x'}},
        {"four-byte cut at the end", "\xF0\x9F\x98", {R}},
        {"three-byte cut before another lead", "\xE2\x82\xC3\xA7", {R, U'ç'}},
        {"Windows-1252 bytes", "A\xC7\xC3O", {'A', R, R, 'O'}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(DecodeUtf8(c.bytes)), Shown(c.expected)) << c.what;
}

TEST(Utf8, EncodesEveryCodePointAndReplacesWhatUtf8CannotHold) {
    const struct {
        char32_t codePoint;
        std::string bytes;
    } cases[] = {
        {U'A', "A"},
        {U'ç', "\xC3\xA7"},
        {U'€', "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {0xD800, "\xEF\xBF\xBD"},
        {0xDFFF, "\xEF\xBF\xBD"},
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeUtf8(std::u32string(1, c.codePoint)), c.bytes) << Shown({c.codePoint});
        if (c.codePoint < 0xD800 || (c.codePoint > 0xDFFF && c.codePoint <= 0x10FFFF)) {
            EXPECT_EQ(DecodeUtf8(c.bytes), std::u32string(1, c.codePoint)) << Shown({c.codePoint});
        }
    }
}

TEST(Utf16, ConvertsBothWaysWithPairsAndReplacesLoneSurrogates) {
    const struct {
        const char* what;
        std::u16string units;
        std::string utf8;
        bool wellFormed;
    } cases[] = {
        {"accented letters", u"AÇÃO ação", "AÇÃO ação", true},
        {"pair", u"\xD83D\xDE00", "\xF0\x9F\x98\x80", true},
        {"lone high surrogate", {0xD800, u'a'}, "\uFFFDa", false},
        {"high surrogate at the end", u"a\xDBFF", "a\xEF\xBF\xBD", false},
        {"lone low surrogate", u"\xDC00", "\xEF\xBF\xBD", false},
        {"pair in the wrong order", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.units), c.utf8) << c.what;
        EXPECT_EQ(IsWellFormedUtf16(c.units), c.wellFormed) << c.what;
        if (c.wellFormed) {
            EXPECT_TRUE(Utf8ToUtf16(c.utf8) == c.units) << c.what;
        }
    }
    EXPECT_TRUE(Utf8ToUtf16("a\xC3") == u"a\xFFFD");
}

TEST(Utf16, LittleEndianBytes) {
    const std::string bytes("A\0\xE7\0\x3D\xD8\x00\xDE", 8);
    EXPECT_EQ(Utf16LeBytes(u"Aç\xD83D\xDE00"), bytes);
    EXPECT_TRUE(Utf16FromLeBytes(bytes) == u"Aç\xD83D\xDE00");
    EXPECT_FALSE(Utf16FromLeBytes(std::string("A\0B", 3)).has_value());
}

TEST(Cp1252, EveryByteComesBackAsItself) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(DecodeUtf8(utf8).size(), 256u);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Cp1252, CharactersWithoutAByteBecomeAQuestionMark) {
    const struct {
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"Versão Demonstração", "Vers\xE3o Demonstra\xE7\xE3o"},
        {"€ ‚ ƒ … Ÿ", "\x80 \x82 \x83 \x85 \x9F"},
        {"Š š Œ œ Ž ž", "\x8A \x9A \x8C \x9C \x8E \x9E"},
        {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D", "\x81\x8D\x8F\x90\x9D"},
        {"Łódź", std::string("?\xF3") + "d?"},
        {"\xC2\x80", "?"},
        {"\xF0\x9F\x98\x80", "?"},
        {"\xE2\x82\xAC", "\x80"},
        {"\xEF\xBF\xBD", "?"},
        {"ok\xC3", "ok?"},
        {"\xED\xA0\x80", "???"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(Cp1252ToUtf8("A\xC7\xC3O \x80"), "AÇÃO €");
}

TEST(Names, FoldCaseGivesTheCapitalOfEveryAccentedLatinLetter) {
    const std::u32string small = U"azàçãéêíóõúüýþÿšœžłőĺźāğ";
    const std::u32string capital = U"AZÀÇÃÉÊÍÓÕÚÜÝÞŸŠŒŽŁŐĹŹĀĞ";
    ASSERT_EQ(small.size(), capital.size());
    for (size_t i = 0; i < small.size(); ++i) {
        EXPECT_EQ(FoldCase(small[i]), capital[i]) << Shown({small[i]});
        EXPECT_EQ(FoldCase(capital[i]), capital[i]) << Shown({capital[i]});
    }
    for (char32_t own : U"09 ÷×ßµıİĸŉſαя€\uFFFD")
        EXPECT_EQ(FoldCase(own), own) << Shown({own});
}

struct NameCase {
    std::string a, b;
    bool same;
};

const NameCase kNames[] = {
    {"OLVAXEN", "olvaxen", true},
    {"Olvaxen", "OLVAXEN", true},
    {"olvaxen", "Olvaxen", true},
    {"AÇÃO", "ação", true},
    {"Ação.exe", "AÇÃO.EXE", true},
    {"Relatórios", "RELATÓRIOS", true},
    {"é", "É", true},
    {"ÿ", "Ÿ", true},
    {"Łódź", "łÓDŹ", true},
    {"", "", true},
    {"a\xE7", "a\xE7", true},
    {"olvaxen", "olvaxe", false},
    {"olvaxen", "olvaxen ", false},
    {"acao", "ação", false},
    {"ß", "SS", false},
    {"ı", "I", false},
    {"÷", "×", false},
    {"a\xE7", "a\xC7", false},
    {"\xE7", "ç", false},
    {"\xC3", "\xC4", false},
    {"\xE2\x82", "\xE2\x83", false},
    {"\xEF\xBF\xBD", "\xC3", false},
};

TEST(Names, CompareWithoutRegardToCaseAccentsIncluded) {
    for (const auto& c : kNames) {
        EXPECT_EQ(SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameName(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

// The extraction finds names by their key, the file backend by comparing them: both must
// see the same names as one.
TEST(Names, KeysAgreeWithTheComparison) {
    for (const auto& c : kNames)
        EXPECT_EQ(FoldedName(c.a) == FoldedName(c.b), SameName(c.a, c.b)) << c.a << " / " << c.b;
}

TEST(Names, FoldedTextKeepsThePositionsOfTheDecodedText) {
    EXPECT_EQ(Shown(FoldedText("Não é \xC3 erro")),
              Shown({'N', U'Ã', 'O', ' ', U'É', ' ', R, ' ', 'E', 'R', 'R', 'O'}));
}

TEST(Names, WordsCompareWithoutRegardToCaseAndAccents) {
    const NameCase cases[] = {
        {"estacao", "Estação", true},
        {"ESTACAO E CONFIG", "Estação e config", true},
        {"dat demonstracao", "Dat Demonstração", true},
        {"permissoes", "Permissões", true},
        {"Ÿ", "y", true},
        {"criar pastas", "Criar Pastas", true},
        {"criar  pastas", "Criar Pastas", false},
        {"Æ", "AE", false},
        {"ß", "S", false},
        {"estaca", "Estação", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameWords(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameWords(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

TEST(Names, UpperAsciiAndTrim) {
    EXPECT_EQ(UpperAscii("setup.exe ação\xE7"), "SETUP.EXE AçãO\xE7");
    const struct {
        std::string text, trimmed;
    } cases[] = {{" \t a b \t ", "a b"}, {"", ""}, {" \t", ""}, {"x", "x"}, {"\r x\r", "\r x\r"}};
    for (const auto& c : cases)
        EXPECT_EQ(Trim(c.text), c.trimmed) << "[" << c.text << "]";
}

TEST(Paths, DrivesAndSeparators) {
    const struct {
        std::string text;
        bool drive, startsWithDrive, drivePath;
    } cases[] = {
        {"S:", true, true, false},          {"s:", true, true, false},         {"C:\\", false, true, true},
        {"C:\\OLVAXEN", false, true, true}, {"C:OLVAXEN", false, true, false}, {"C:/x", false, true, false},
        {"1:", false, false, false},        {"Ç:", false, false, false},       {"\\\\SERVIDOR\\c", false, false, false},
        {"S", false, false, false},         {"", false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDrive(c.text), c.drive) << c.text;
        EXPECT_EQ(StartsWithDrive(c.text), c.startsWithDrive) << c.text;
        EXPECT_EQ(IsDrivePath(c.text), c.drivePath) << c.text;
    }
    EXPECT_TRUE(IsSeparator('\\') && IsSeparator('/') && !IsSeparator(':'));
    EXPECT_EQ(SplitPath("a\\\\b/c\\"), (std::vector<std::string_view>{"a", "b", "c"}));
    EXPECT_EQ(SplitPath("\\\\SERVIDOR\\c"), (std::vector<std::string_view>{"SERVIDOR", "c"}));
    EXPECT_EQ(SplitPath("/"), std::vector<std::string_view>{});
    EXPECT_EQ(SplitPath(""), std::vector<std::string_view>{});
}

TEST(Paths, FileNameAndFolder) {
    const struct {
        std::string path, folder, file;
    } cases[] = {
        {"C:\\olvaxen\\exe\\olvaxen.exe", "C:\\olvaxen\\exe\\", "olvaxen.exe"},
        {"C:\\olvaxen\\exe\\", "C:\\olvaxen\\exe\\", ""},
        {"/usr/bin/setup.exe", "/usr/bin/", "setup.exe"},
        {"C:setup.exe", "C:", "setup.exe"},
        {"setup.exe", "", "setup.exe"},
        {"\\\\SERVIDOR\\c\\a.txt", "\\\\SERVIDOR\\c\\", "a.txt"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderPath(c.path), c.folder) << c.path;
        EXPECT_EQ(FileName(c.path), c.file) << c.path;
    }
}

} // namespace
} // namespace olv::text
