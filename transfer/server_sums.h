#pragma once
// The SHA-256 sums the maker's server publishes beside its packages: a file SHA256SUMS in a
// folder, in the format sha256sum writes, names the sum of each file of that folder.
#include "model/run_context.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace olv::transfer {

inline constexpr const char* kSumsFile = "SHA256SUMS";

struct FolderSums {
    // The folder holds a sums file; without one its files are used unchecked (or refused).
    bool published = false;
    // File name -> 64 lower-case hexadecimal digits.
    std::map<std::string, std::string> sums;
};

// The sums of the server folders a run has consulted, by folder
// ("/www/olvaxen/publico/programas"); kept in the run's memory.
struct ServerSums {
    std::map<std::string, FolderSums> folders;
};

// The sums of a SHA256SUMS text: "<64 hex digits>  <name>" (or " *<name>") per line; other
// lines are skipped. Names map to lower-case digits.
std::map<std::string, std::string> ParseSums(std::string_view text);

// What a package's bytes must hash to, according to the server.
struct Expectation {
    bool refused = false;           // no sum and the settings require one: do not fetch it
    std::optional<std::string> sum; // the published sum, when there is one
};

// Looks up `name` in the sums of the session's current folder `folder`, which are fetched the
// first time the run meets that folder. A folder without sums is said once per run (unless
// sums are required, when each of its packages is refused). Fails when the server could not
// be asked (the connection broke, the server fell silent), which is not remembered.
Result<Expectation> ExpectedSum(model::RunContext& run, platform::FtpSession& session, const std::string& folder,
                                const std::string& name);

} // namespace olv::transfer
