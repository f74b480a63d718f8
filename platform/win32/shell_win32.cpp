#include "platform/win32/windows_api.h"

#include "platform/win32/errors_win32.h"
#include "platform/win32/shell_win32.h"
#include "platform/win32/wide.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

namespace olv::platform::win32 {

Status ShellStart(const std::string& file, const std::string& parameters, const std::string& workingFolder, int show,
                  void** process) {
    // The shell may hand the work to COM objects of the file's type.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring wideFile = Wide(file);
    const std::wstring wideParameters = Wide(parameters);
    const std::wstring wideFolder = Wide(workingFolder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | (process ? SEE_MASK_NOCLOSEPROCESS : 0);
    info.lpVerb = L"open";
    info.lpFile = wideFile.c_str();
    info.lpParameters = wideParameters.empty() ? nullptr : wideParameters.c_str();
    info.lpDirectory = wideFolder.empty() ? nullptr : wideFolder.c_str();
    info.nShow = show;
    const BOOL started = ::ShellExecuteExW(&info);
    const DWORD error = started ? ERROR_SUCCESS : ::GetLastError();
    if (process)
        *process = started ? info.hProcess : nullptr;
    if (SUCCEEDED(com))
        ::CoUninitialize();
    return started ? Status::Ok() : ErrorStatus(error);
}

std::optional<std::string> SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) || path[0] == L'\0')
        return std::nullopt;
    return Narrow(path);
}

} // namespace olv::platform::win32
