// What every entry of the program does: the window, filled from the command line, or the
// unattended mode when asked.
#include "main/program.h"

#include "cli/console.h"
#include "cli/form_options.h"
#include "cli/options.h"
#include "platform/host_platform.h"
#include "platform/stdlib/host_path.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace olv {
namespace {

// The settings file beside the program, or in the current folder when the program's path is unknown.
// Paths are UTF-8 text: a folder named with accents must be found again.
std::string DefaultSettingsFile(const std::string& program) {
    const std::filesystem::path folder =
        program.empty() ? std::filesystem::current_path() : platform::stdlib::HostPath(program).parent_path();
    return platform::stdlib::HostText(folder / "instalador.ini");
}

// Tests shorten the one-second passes of the waits; a real run never sets this.
int TestPassMilliseconds() {
    const char* value = std::getenv("INSTALADOR_TESTE_PASSO_MS");
    return value ? std::atoi(value) : 1000;
}

// Why the window cannot be started for this command line; empty when it can.
std::string WindowRefusal(const cli::Options& options, platform::SystemInfo& system) {
    // A whole installation must never start because a program was run without a screen.
    if (!system.HasDisplay())
        return "não há tela para a janela. Para instalar sem janela, use --unattended (veja --help).";
    if (const std::string option = cli::UnattendedOnlyOption(options); !option.empty())
        return "a opção " + option + " só vale com --unattended.";
    return "";
}

gui::CommandLineChoices WindowChoices(const cli::Options& options) {
    return {[&options](app::TForm1& form) -> std::optional<std::string> {
                std::string error;
                if (cli::CheckNames(options, form, error))
                    return std::nullopt;
                std::cerr << "instalador: " << error << "\n";
                return error;
            },
            [&options](app::TForm1& form) { cli::ApplyChoices(options, form); }};
}

} // namespace

int RunProgram(int argc, char** argv, const WindowFrontEnd& window_front_end) {
    platform::PrepareProcess();
    cli::Options options;
    std::string error;
    const std::vector<std::string> words = platform::ProgramArguments(argc, argv);
    const std::string started = words.empty() ? "" : words.front();
    if (!cli::ParseOptions({words.begin() + (words.empty() ? 0 : 1), words.end()}, options, error)) {
        std::cerr << "instalador: " << error << "\nUse --help para ver as opções.\n";
        return cli::kUsage;
    }
    if (options.help || options.version) {
        std::cout << (options.help ? cli::HelpText(cli::ProgramNameForHelp(started)) : cli::VersionText());
        return cli::kCompleted;
    }
    const auto system = platform::MakeSystemInfo(Settings{});
    const bool window = !options.unattended;
    if (window && window_front_end.elsewhere)
        return window_front_end.elsewhere(system->ProgramPath(), argv);
    if (window) {
        if (const std::string refusal = WindowRefusal(options, *system); !refusal.empty()) {
            std::cerr << "instalador: " << refusal << "\n";
            if (system->HasDisplay())
                window_front_end.showStartupError(argc, argv, refusal);
            return cli::kUsage;
        }
    }
    const std::string file =
        options.settingsFile.empty() ? DefaultSettingsFile(system->ProgramPath()) : options.settingsFile;
    const auto loaded = LoadSettings(file);
    if (!loaded) {
        if (window)
            window_front_end.showStartupError(argc, argv, loaded.Message());
        std::cerr << "instalador: " << loaded.Message() << "\n";
        return cli::kUsage;
    }
    Settings settings = loaded.Value();
    platform::CompleteSettings(settings);
    auto host = platform::MakeHostPlatform(settings);
    platform::CatchStopRequests();
    if (window)
        return window_front_end.run(argc, argv, settings, host->Services(), WindowChoices(options), cli::kUsage);

    cli::ConsoleHost console;
    app::TForm1 form({host->Services(), console, settings});
    form.passMilliseconds = TestPassMilliseconds();
    return cli::RunUnattended(options, form, console);
}

} // namespace olv
