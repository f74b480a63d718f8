#include "install/setup_program.h"

#include "install/installation_run.h"
#include "text/outside.h"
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

bool StartSetup(app::FormModel& form, const std::string& path, const std::string& arguments,
                const std::string& workingFolder) {
    form.setupProgram.reset();
    form.setupStart = {path, arguments, workingFolder};
    auto started = form.Os().processes.StartKept(path, arguments, workingFolder, platform::WindowShow::Normal);
    if (!started) {
        form.Log("*** Não consegui executar " + path + ": " + text::SingleLine(started.Message()));
        return false;
    }
    form.setupProgram = std::move(started).Value();
    return true;
}

void ReadSetupEnd(app::FormModel& form, const std::string& waitName) {
    if (!form.setupProgram)
        return;
    const std::string program(text::FileName(form.setupStart.path));
    auto end = form.setupProgram->Ended();
    // One more start when another installation held the installer service: it may be over now.
    if (end && !end->signal && end->code == kAnotherInstallation) {
        form.Log(program + ": outra instalação estava em andamento; tentando de novo");
        const auto again = form.setupStart;
        if (StartSetup(form, again.path, again.arguments, again.workingFolder)) {
            InstallationRun::WaitForProgram(form, waitName);
            end = form.setupProgram->Ended();
        }
    }
    form.setupProgram.reset();
    if (!end)
        return; // still running (the wait was given up) or its end unknown: nothing to say
    if (end->code == kRestartRequired || end->code == kRestartStarted)
        form.restartNeeded = true;
    if (const std::string line = SetupEndLine(program, *end); !line.empty())
        form.Log(line);
}

} // namespace olv::install
