#pragma once
// A WinINet handle that one thread uses and another may close to end a blocked call.
#include <atomic>
#include <memory>

namespace olv::platform::win32 {

class InternetHandle {
public:
    explicit InternetHandle(void* handle = nullptr) : handle_(handle) {}
    ~InternetHandle() { Close(); }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;

    void* Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    // Closes it once, whichever thread comes first; a call blocked on it returns.
    void Close();
    // Closes the one it holds and holds `handle`.
    void Reset(void* handle) {
        Close();
        handle_ = handle;
    }

private:
    std::atomic<void*> handle_;
};

} // namespace olv::platform::win32
