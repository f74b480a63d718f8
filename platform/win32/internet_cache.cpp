#include "platform/win32/windows_api.h"

#include "platform/win32/internet_cache.h"
#include "platform/win32/wide.h"

#include <shlobj.h>
#include <wininet.h>

#include <filesystem>
#include <string_view>
#include <vector>

namespace olv::platform::win32 {
namespace {

namespace fs = std::filesystem;

// Creation times have a coarse grain on some file systems.
constexpr CacheTime kGrain = 2ULL * 10'000'000; // 2 s in 100 ns units

CacheTime Ticks(const FILETIME& time) {
    return (static_cast<CacheTime>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The cache folder and its folders two levels down, where the copies are kept.
std::vector<fs::path> CacheFolders() {
    wchar_t root[MAX_PATH] = {};
    std::vector<fs::path> folders;
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_INTERNET_CACHE, nullptr, 0, root)) || root[0] == L'\0')
        return folders;
    folders.emplace_back(root);
    for (size_t level = 0, from = 0; level < 2; ++level) {
        const size_t to = folders.size();
        for (size_t i = from; i < to; ++i) {
            std::error_code error;
            for (fs::directory_iterator it(folders[i], error), end; !error && it != end; it.increment(error)) {
                if (it->is_directory(error))
                    folders.push_back(it->path());
            }
        }
        from = to;
    }
    return folders;
}

// "Pacote[12].zip" and "Pacote[12]" (the name some caches give it) are copies of "Pacote.zip".
bool IsCopyName(std::wstring_view candidate, std::wstring_view stem, std::wstring_view extension) {
    if (candidate.substr(0, stem.size()) != stem)
        return false;
    candidate.remove_prefix(stem.size());
    const auto close = candidate.find(L']');
    if (candidate.size() < 3 || candidate.front() != L'[' || close == std::wstring_view::npos || close < 2)
        return false;
    for (size_t i = 1; i < close; ++i) {
        if (candidate[i] < L'0' || candidate[i] > L'9')
            return false;
    }
    const std::wstring_view rest = candidate.substr(close + 1);
    return rest.empty() || rest == extension;
}

} // namespace

CacheTime CacheNow() {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    return Ticks(now);
}

void ForgetCachedUrl(const std::string& url) {
    ::DeleteUrlCacheEntryW(Wide(url).c_str());
}

void ForgetCopiesOf(const std::string& name, CacheTime since) {
    const fs::path file = fs::path(Wide(name)).filename();
    const std::wstring stem = file.stem().wstring();
    const std::wstring extension = file.extension().wstring();
    if (stem.empty())
        return;
    for (const fs::path& folder : CacheFolders()) {
        WIN32_FIND_DATAW found{};
        const std::wstring pattern = (folder / (stem + L"[*")).wstring();
        const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            continue;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsCopyName(found.cFileName, stem, extension) &&
                Ticks(found.ftCreationTime) + kGrain >= since)
                ::DeleteFileW((folder / found.cFileName).c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
}

} // namespace olv::platform::win32
