#include "platform/win32/windows_api.h"

#include "platform/win32/errors_win32.h"
#include "platform/win32/odbc_installer_win32.h"
#include "platform/win32/shell_win32.h"
#include "platform/win32/wide.h"

#include <shellapi.h>

namespace olv::platform::win32 {
namespace {

using ConfigDataSourceFunction = BOOL(WINAPI*)(HWND, WORD, LPCSTR, LPCSTR);

class LoadedLibrary : public OdbcInstallerLibrary {
public:
    explicit LoadedLibrary(HMODULE module) : module_(module, [](void* m) { ::FreeLibrary(static_cast<HMODULE>(m)); }) {}

    ConfigDataSourceEntry FindEntry(const std::string& name) override {
        const FARPROC symbol = ::GetProcAddress(static_cast<HMODULE>(module_.get()), name.c_str());
        if (!symbol)
            return {};
        const auto entry = reinterpret_cast<ConfigDataSourceFunction>(reinterpret_cast<void*>(symbol));
        // The entry keeps the library loaded for as long as it is held.
        return [entry, library = module_](DataSourceRequest request, const std::string& driver,
                                          const std::string& attributes) {
            const std::string ansiDriver = AnsiText(driver);
            const std::string ansiAttributes = AnsiText(attributes);
            return entry(nullptr, static_cast<WORD>(request), ansiDriver.c_str(), ansiAttributes.c_str()) != FALSE;
        };
    }

private:
    std::shared_ptr<void> module_;
};

} // namespace

std::string AnsiText(const std::string& utf8) {
    const std::wstring wide = Wide(utf8);
    if (wide.empty())
        return {};
    const int size =
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), size, nullptr, nullptr);
    return ansi;
}

std::unique_ptr<OdbcInstallerLibrary> Win32OdbcInstaller::LoadLibrary(const std::string& name) {
    const HMODULE module = ::LoadLibraryW(Wide(name).c_str());
    return module ? std::make_unique<LoadedLibrary>(module) : nullptr;
}

Status Win32OdbcInstaller::StartConfigurationTool(const std::string& parameters, const std::string& workingFolder) {
    return ShellStart("odbcconf.exe", parameters, workingFolder, SW_HIDE);
}

// The installer library lists the drivers as one block of NUL-ended names, ended by one more NUL.
bool Win32OdbcInstaller::DriverInstalled(const std::string& driver) {
    using GetInstalledDrivers = BOOL(WINAPI*)(LPWSTR, WORD, WORD*);
    const std::unique_ptr<void, void (*)(void*)> module(::LoadLibraryW(L"odbccp32.dll"),
                                                        [](void* m) { ::FreeLibrary(static_cast<HMODULE>(m)); });
    if (!module)
        return false;
    const auto get = reinterpret_cast<GetInstalledDrivers>(
        reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(module.get()), "SQLGetInstalledDriversW")));
    std::wstring names(16384, L'\0');
    WORD used = 0;
    if (!get || !get(names.data(), static_cast<WORD>(names.size() - 1), &used))
        return false;
    const std::wstring wanted = Wide(driver);
    for (size_t at = 0; at < names.size() && names[at] != L'\0'; at = names.find(L'\0', at) + 1) {
        if (::lstrcmpiW(names.c_str() + at, wanted.c_str()) == 0)
            return true;
    }
    return false;
}

} // namespace olv::platform::win32
