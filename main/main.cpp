// Program entry: the window when a display is present, the unattended mode otherwise.
#include "cli/console.h"
#include "cli/options.h"
#include "gui/window.h"
#include "platform/host_platform.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace {

// The settings file beside the program, or in the current folder when the program's path is unknown.
std::string DefaultSettingsFile(const std::string& program) {
    const std::filesystem::path folder =
        program.empty() ? std::filesystem::current_path() : std::filesystem::path(program).parent_path();
    return (folder / "instalador.ini").string();
}

// Tests shorten the one-second passes of the waits; a real run never sets this.
int TestPassMilliseconds() {
    const char* value = std::getenv("INSTALADOR_TESTE_PASSO_MS");
    return value ? std::atoi(value) : 1000;
}

} // namespace

int main(int argc, char** argv) {
    using namespace olv;
    cli::Options options;
    std::string error;
    if (!cli::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "instalador: " << error << "\nUse --help para ver as opções.\n";
        return cli::kUsage;
    }
    if (options.help) {
        std::cout << cli::HelpText();
        return cli::kCompleted;
    }
    const auto system = platform::MakeSystemInfo(Settings{});
    const bool window = !options.unattended && system->HasDisplay();
    const std::string file =
        options.settingsFile.empty() ? DefaultSettingsFile(system->ProgramPath()) : options.settingsFile;
    const auto loaded = LoadSettings(file);
    if (!loaded) {
        if (window)
            gui::ShowStartupError(argc, argv, loaded.Message());
        std::cerr << "instalador: " << loaded.Message() << "\n";
        return cli::kUsage;
    }
    Settings settings = loaded.Value();
    platform::CompleteSettings(settings);
    auto host = platform::MakeHostPlatform(settings);
    if (window)
        return gui::RunWindow(argc, argv, settings, host->Services());

    cli::ConsoleHost console;
    app::TForm1 form({host->Services(), console, settings});
    form.passMilliseconds = TestPassMilliseconds();
    return cli::RunUnattended(options, form, console);
}
