#pragma once
// What a WinINet download left in the user's internet cache, for the versions that keep a copy
// whatever the request's flags ask: Wine's keeps every FTP download as a file of the cache
// folder that its index does not list, so only the file itself can be removed.
#include <string>

namespace olv::platform::win32 {

// The moment a download starts, in the file system's time.
using CacheTime = unsigned long long;
CacheTime CacheNow();

// Removes the cache's entry of `url`, if it has one.
void ForgetCachedUrl(const std::string& url);
// Removes the cache's copies of the file `name` made since `since`: the files of the cache
// folder that the cache names after it ("Pacote[2].zip" or "Pacote[2]" for "Pacote.zip").
void ForgetCopiesOf(const std::string& name, CacheTime since);

} // namespace olv::platform::win32
