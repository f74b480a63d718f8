// Which options the window takes and which only the unattended mode does.
#include "cli/options.h"

#include <gtest/gtest.h>

namespace olv::cli {
namespace {

TEST(OptionsTest, OnlyTheUnattendedModePressesButtonsAndWritesAResult) {
    struct Case {
        std::vector<std::string> arguments;
        std::string unattendedOnly;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"--raiz", "D:\\", "--letra", "T:", "--servidor", "\\\\SRV\\c", "--reinstalar", "--estacao"}, ""},
        {{"--marcar", "OlvZip", "--desmarcar", "Todos", "--configuracoes", "a.ini"}, ""},
        {{"--press", "Ler"}, "--press"},
        {{"--pressionar", "Instalar"}, "--press"},
        {{"--resultado", "r.json"}, "--resultado"},
        {{"--resultado", "r.json", "--press", "Ler"}, "--press"},
    };
    for (const Case& c : cases) {
        Options options;
        std::string error;
        ASSERT_TRUE(ParseOptions(c.arguments, options, error)) << error;
        EXPECT_EQ(UnattendedOnlyOption(options), c.unattendedOnly) << testing::PrintToString(c.arguments);
    }
}

// A control character in any option's value would forge log lines or steer the terminal.
TEST(OptionsTest, ControlCharactersInAValueAreRefused) {
    const std::string options[] = {"--raiz",      "--letra", "--servidor",  "--marcar",
                                   "--desmarcar", "--press", "--resultado", "--configuracoes"};
    const std::string values[] = {"C:\\\n*** forjada",    "C:\\\r", "\x1b[31mS:", "a\tb",
                                  std::string("a\0b", 3), "\x7f",   "\xc2\x85",   "\xe2\x80\xa8"};
    for (const std::string& option : options) {
        for (const std::string& value : values) {
            Options parsed;
            std::string error;
            EXPECT_FALSE(ParseOptions({option, value}, parsed, error)) << option << " " << value;
            EXPECT_EQ(error, "a opção " + option + " tem um caractere de controle no valor");
        }
        Options parsed;
        std::string error;
        EXPECT_TRUE(ParseOptions({option, "Ação S:\\ (1)"}, parsed, error)) << error;
    }
    Options parsed;
    std::string error;
    EXPECT_FALSE(ParseOptions({"--\x1b]0;x\x07"}, parsed, error));
    EXPECT_EQ(error, "opção desconhecida: --?]0;x?");
}

TEST(OptionsTest, TheHelpNamesTheProgramAsItWasStarted) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/opt/olvaxen/instalador", "instalador"},
        {"./build/instalador", "instalador"},
        {"C:\\Instalação\\Instalador Olvaxen.exe", "\"Instalador Olvaxen.exe\""},
        {"Instalador Olvaxen", "\"Instalador Olvaxen\""},
        {"i.exe", "i.exe"},
        {"Z:\\olv\\i", "i"},
        {"", "instalador"},
    };
    for (const auto& [started, shown] : cases) {
        EXPECT_EQ(ProgramNameForHelp(started), shown) << started;
        EXPECT_EQ(HelpText(ProgramNameForHelp(started)).rfind("Uso: " + shown + " [opções]\n", 0), 0u) << started;
    }
}

} // namespace
} // namespace olv::cli
