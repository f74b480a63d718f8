#pragma once
// The SHA-256 sums the maker's server publishes beside its packages: a file SHA256SUMS in a
// folder, in the format sha256sum writes, names the sum of each file of that folder.
#include "model/run_context.h"
#include "transfer/sums_text.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace olv::transfer {

inline constexpr const char* kSumsFile = "SHA256SUMS";

struct FolderSums {
    // The folder holds a sums file; without one its files are used unchecked (or refused).
    bool published = false;
    // File name -> 64 lower-case hexadecimal digits.
    std::map<std::string, std::string> sums;
    // Lines of the sums file that could not be read: a file they name is not used.
    std::vector<std::string> unreadable;
};

// The sums of the server folders a run has consulted, by folder
// ("/www/olvaxen/publico/programas"); kept in the run's memory.
struct ServerSums {
    std::map<std::string, FolderSums> folders;
};

// What a package's bytes must hash to, according to the server.
struct Expectation {
    // Not to be fetched; `refusal` is the line that says why.
    bool refused = false;
    std::string refusal;
    std::optional<std::string> sum; // the published sum, when there is one
};

// Opens a new session on the server, in the folder of the packages, after a failed exchange.
using Reconnect = std::function<Status(std::unique_ptr<platform::FtpSession>& session)>;

// Looks up `name` in the sums of the session's current folder `folder`, which are fetched the
// first time the run meets that folder. Only a server that says the sums file is not there
// (550) publishes none: such a folder is said once per run (unless sums are required, when each
// of its packages is refused). Any other failure to fetch them is tried again as a download is,
// through `reconnect`, and then fails, which is not remembered. A sums file that names the
// package only in lines that cannot be read refuses it.
Result<Expectation> ExpectedSum(model::RunContext& run, std::unique_ptr<platform::FtpSession>& session,
                                const std::string& folder, const std::string& name, const Reconnect& reconnect);

} // namespace olv::transfer
