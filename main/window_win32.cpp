// The Windows build has no window yet: the program runs unattended only, and says so.
#include "gui/window.h"

#include <iostream>

namespace olv::gui {
namespace {

constexpr char kNoWindow[] = "Instalador Olvaxen: a janela ainda não existe nesta versão para Windows.\n"
                             "Use --unattended (veja --help) para instalar sem janela.\n";

} // namespace

int RunWindow(int&, char**, const Settings&, platform::Platform&, const CommandLineChoices&, int refused) {
    std::cerr << kNoWindow;
    return refused;
}

void ShowStartupError(int&, char**, const std::string&) {}

} // namespace olv::gui
