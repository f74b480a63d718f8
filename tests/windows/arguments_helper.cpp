// A program for the process tests:
//   arguments_helper record FILE ARG...   writes "[ARG]" lines and "cwd <folder>" to FILE
//   arguments_helper wait FILE            runs until FILE exists (two minutes at most)
#include "platform/win32/windows_api.h"

#include "platform/win32/wide.h"

#include <string>

namespace {

void Record(const std::wstring& file, int argc, wchar_t** argv) {
    std::string text;
    for (int i = 3; i < argc; ++i)
        text += "[" + olv::platform::win32::Narrow(argv[i]) + "]\n";
    wchar_t folder[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, folder);
    text += "cwd " + olv::platform::win32::Narrow(folder) + "\n";
    // Complete before it has its name, so the test never reads half of it.
    const std::wstring partial = file + L".parte";
    const HANDLE out = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(out);
    ::MoveFileExW(partial.c_str(), file.c_str(), MOVEFILE_REPLACE_EXISTING);
}

void Wait(const std::wstring& file) {
    for (int i = 0; i < 2400 && ::GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        ::Sleep(50);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3)
        return 2;
    const std::wstring action = argv[1];
    if (action == L"record")
        Record(argv[2], argc, argv);
    else if (action == L"wait")
        Wait(argv[2]);
    else
        return 2;
    return 0;
}
