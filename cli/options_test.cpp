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
