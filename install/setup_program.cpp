#include "install/setup_program.h"

#include "install/installation_run.h"
#include "model/program_start.h"
#include "text/paths.h"

namespace olv::install {

std::string SetupEndLine(const std::string& program, const platform::ProgramEnd& end) {
    if (end.signal)
        return "*** " + program + " foi encerrado pelo sinal " + std::to_string(*end.signal);
    switch (end.code) {
    case 0:
        return "";
    case kRestartRequired:
    case kRestartStarted:
        return "Reinicie o computador para concluir a instalação de " + program;
    case kAnotherInstallation:
        return "*** " + program + ": outra instalação estava em andamento; conclua-a e instale de novo";
    case kCancelledByUser:
        return "*** " + program + ": instalação cancelada pelo usuário";
    default:
        return "*** " + program + " terminou com o código " + std::to_string(end.code);
    }
}

bool StartSetup(model::InstallView& form, const std::string& path, const std::string& arguments,
                const std::string& workingFolder) {
    auto& setup = form.memory.Get<SetupInProgress>();
    setup = {nullptr, path, arguments, workingFolder};
    setup.program = model::StartKeptOrSay(form, path, arguments, workingFolder);
    return setup.program != nullptr;
}

void ReadSetupEnd(model::InstallView& form, const std::string& waitName) {
    auto& setup = form.memory.Get<SetupInProgress>();
    if (!setup.program)
        return;
    const std::string program(text::FileName(setup.path));
    auto end = setup.program->Ended();
    // One more start when another installation held the installer service: it may be over now.
    if (end && !end->signal && end->code == kAnotherInstallation) {
        form.Log(program + ": outra instalação estava em andamento; tentando de novo");
        const std::string path = setup.path, arguments = setup.arguments, folder = setup.workingFolder;
        if (StartSetup(form, path, arguments, folder)) {
            InstallationRun::WaitForProgram(form, waitName);
            end = setup.program->Ended();
        }
    }
    setup.program.reset();
    if (!end)
        return; // still running (the wait was given up) or its end unknown: nothing to say
    if (end->code == kRestartRequired || end->code == kRestartStarted)
        form.restartNeeded = true;
    if (const std::string line = SetupEndLine(program, *end); !line.empty())
        form.Log(line);
}

} // namespace olv::install
