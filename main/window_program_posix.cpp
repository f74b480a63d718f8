#include "main/window_program.h"

#include "cli/options.h"
#include "platform/posix/errors.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <unistd.h>

namespace olv {

int OpenWindowProgram(const std::string& program, char** argv) {
    const std::string window = (std::filesystem::path(program).parent_path() / kWindowProgram).string();
    ::execv(window.c_str(), argv);
    const int error = errno;
    std::cerr << "instalador: não foi possível abrir a janela (" << window << "): " << platform::posix::ErrorText(error)
              << "\n";
    return cli::kUsage;
}

} // namespace olv
