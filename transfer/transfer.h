#pragma once
// Transfers with the maker's server: FTP download and upload, zip extraction.
#include "model/run_context.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace olv::transfer {

// Fetches pasta_ftp/nome_arquivo into pasta_local + nome_arquivo. Reports each failure as a
// log line and returns false; a failed download leaves an older local file untouched.
bool getFileFtp(model::RunContext& run, const std::string& pasta_ftp, const std::string& pasta_local,
                const std::string& nome_arquivo);

// A session on the maker's server, logged in as downloads are: for asking it about packages
// (their sizes) without fetching them.
Result<std::unique_ptr<platform::FtpSession>> OpenServerSession(model::RunContext& run);

// Appends saveDir + fileName to changeDir/fileName on the server. Logs nothing.
bool PutFileFtp(model::RunContext& run, const std::string& user, const std::string& password, const std::string& host,
                const std::string& changeDir, const std::string& saveDir, const std::string& fileName);

// Extracts every entry of arq_zip into pasta_destino (created when missing), keeping folder
// names and overwriting. Reports in the log; errors met on the way are shown to the user in
// one message and do not stop the caller.
void Descompactar(model::RunContext& run, const std::string& arq_zip, const std::string& pasta_destino);

// From this many declared uncompressed bytes on, a package's entries are written by two
// workers. The figure the directory declares is the work: inflating and writing those bytes;
// a package of well-compressed text is small on disk and still long to extract. Below it the
// second thread and handle cost more than they save.
inline constexpr std::uint64_t kWorkersFrom = 32ull << 20;

struct ExtractionOptions {
    std::uint64_t workersFrom = kWorkersFrom;
    unsigned workers = 2;
    // Files that replace older ones reach the disk before they take their names, and each
    // folder written to is flushed once at the end: off only to measure what that costs.
    bool safeReplace = true;
    // When set, only the entries of these indices are written (a repair brings back what
    // differs); the others are left alone, their folders included.
    std::optional<std::set<std::size_t>> only{};
};

// Descompactar with the number of workers and the threshold of `options`: the log, the files
// and the message are the same whatever they are.
void Descompactar(model::RunContext& run, const std::string& arq_zip, const std::string& pasta_destino,
                  const ExtractionOptions& options);

} // namespace olv::transfer
