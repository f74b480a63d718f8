#include "install/run_lock.h"

#include "platform/replacing_file.h"
#include "text/messages.h"

namespace olv::install {

namespace {

Result<std::unique_ptr<platform::HeldLock>> TakeInstallationLock(model::RunContext& run, const std::string& root) {
    const auto lockFile = run.Os().files.NativePath(root + kLockFile);
    if (!lockFile)
        return Status::Error(ErrorKind::NotFound, "*** Não foi possível travar a instalação: " + root + kLockFile +
                                                      ": " + text::kPathNotFound);
    // Creating or rewriting the lock file waits on the disk, for long on a busy one: beside the
    // window's events.
    const std::string computer = run.Os().system.ComputerName();
    auto lock = run.BesideEvents([&] { return platform::TakeLock(*lockFile, computer); });
    if (!lock && lock.Kind() == ErrorKind::Exists) {
        const std::string holder = lock.Message().empty() ? "computador e processo desconhecidos" : lock.Message();
        return Status::Error(ErrorKind::Exists, "*** Instalação em uso por outra execução do instalador (" +
                                                    run.OutsideLine(holder) + "): nada foi feito");
    }
    if (!lock)
        return Status::Error(lock.Kind(), "*** Não foi possível travar a instalação: " + root + kLockFile + ": " +
                                              run.OutsideLine(lock.Message()));
    return lock;
}

} // namespace

Result<std::unique_ptr<platform::HeldLock>> LockInstallation(model::RunContext& run, const std::string& root) {
    auto lock = TakeInstallationLock(run, root);
    if (!lock)
        return lock;
    const auto lockFile = run.Os().files.NativePath(root + kLockFile);
    const std::string folder = lockFile->substr(0, lockFile->find_last_of("/\\"));
    if (const std::size_t removed = platform::RemoveLeftTemporaries(folder); removed > 0)
        run.Log("Removidos " + std::to_string(removed) +
                " arquivos temporários deixados por uma execução interrompida");
    return lock;
}

std::optional<std::string> BusyLine(model::RunContext& run, const std::string& root) {
    if (!run.Os().files.FileExists(root + kLockFile))
        return std::nullopt; // no run ever held it: nothing to make
    auto lock = TakeInstallationLock(run, root);
    if (!lock && lock.Kind() == ErrorKind::Exists)
        return lock.Message();
    return std::nullopt;
}

} // namespace olv::install
