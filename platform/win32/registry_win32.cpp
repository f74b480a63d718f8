#include "platform/win32/windows_api.h"

#include "platform/win32/errors_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/wide.h"

#include <vector>

namespace olv::platform::win32 {
namespace {

class Win32Key : public RegistryKey {
public:
    explicit Win32Key(HKEY key) : key_(key) {}
    ~Win32Key() override { ::RegCloseKey(key_); }
    Win32Key(const Win32Key&) = delete;
    Win32Key& operator=(const Win32Key&) = delete;

    std::optional<std::string> ReadString(const std::string& name) override {
        const std::wstring value = Wide(name);
        DWORD type = 0, size = 0;
        if (::RegQueryValueExW(key_, value.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ))
            return std::nullopt;
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        if (::RegQueryValueExW(key_, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        // The stored text may or may not end in a NUL.
        std::wstring text(buffer.data(), size / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        return Narrow(text);
    }

    Status WriteString(const std::string& name, const std::string& value) override {
        const std::wstring text = Wide(value);
        const LSTATUS result =
            ::RegSetValueExW(key_, Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                             static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        return result == ERROR_SUCCESS ? Status::Ok() : ErrorStatus(static_cast<DWORD>(result));
    }

private:
    HKEY key_;
};

} // namespace

OpenedKey Win32Registry::CreateKey(RegistryRoot root, const std::string& path) {
    std::string relative = path;
    while (!relative.empty() && relative.front() == '\\')
        relative.erase(0, 1);
    const HKEY base = root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    HKEY key = nullptr;
    const LSTATUS result = ::RegCreateKeyExW(base, Wide(relative).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                             KEY_READ | KEY_WRITE | KEY_WOW64_32KEY, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS)
        return {ErrorStatus(static_cast<DWORD>(result)), nullptr};
    return {Status::Ok(), std::make_unique<Win32Key>(key)};
}

} // namespace olv::platform::win32
