// The lock is the file opened without write sharing: a second opening for writing fails until
// the holder's handle closes, which Windows does when the process ends. Others may still read
// who holds it.
#include "platform/win32/windows_api.h"

#include "platform/run_lock.h"
#include "platform/win32/errors_win32.h"
#include "platform/win32/wide.h"

namespace olv::platform {
namespace {

class WindowsLock : public HeldLock {
public:
    explicit WindowsLock(HANDLE handle) : handle_(handle) {}
    ~WindowsLock() override { CloseHandle(handle_); }

private:
    HANDLE handle_;
};

std::string Owner(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    char text[512];
    DWORD read = 0;
    const BOOL ok = ReadFile(file, text, sizeof text, &read, nullptr);
    CloseHandle(file);
    return ok ? std::string(text, read) : std::string();
}

} // namespace

Result<std::unique_ptr<HeldLock>> TakeLock(const std::string& hostPath, const std::string& owner) {
    const std::wstring path = win32::Wide(hostPath);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION)
            return Status::Error(ErrorKind::Exists, Owner(path));
        return win32::ErrorStatus(error);
    }
    auto lock = std::make_unique<WindowsLock>(file);
    const std::string text = owner + ", processo " + std::to_string(GetCurrentProcessId());
    DWORD written = 0;
    if (!SetEndOfFile(file) || !WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size())
        return win32::ErrorStatus(GetLastError());
    return std::unique_ptr<HeldLock>(std::move(lock));
}

} // namespace olv::platform
