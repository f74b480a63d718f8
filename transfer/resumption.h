#pragma once
// Whether the bytes of a download that broke off and went on make one file: the server's file
// must be the one the first try began to receive, and every try must have sent the bytes
// asked for. A try that goes on asks again for the last bytes it already has and compares
// them, since a client library cuts what a server sends to the length it expects: a server
// that ignored the request to skip (REST) shows only there. Otherwise the file is fetched
// again whole.
#include "model/run_context.h"
#include "platform/ftp.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace olv::transfer {

class Resumption {
public:
    // How many of the bytes already there a try that goes on asks for again.
    static constexpr std::size_t kOverlap = 64 * 1024;

    // `first`: what the server said of the file before the first try.
    Resumption(std::string name, platform::RemoteFile first) : name_(std::move(name)), first_(first) {}

    // Before a try that would go on from `have` bytes: whether it may. Not when the last try
    // sent what was not asked for, the server's file changed since (its size or modification
    // time) or its size was never known: the line that says so is logged and the file is to be
    // fetched from its first byte.
    Result<bool> MayGoOn(model::RunContext& run, platform::FtpSession& session, std::int64_t have);
    // Where a try with `have` bytes asks the server to start; the bytes from there to `have` are
    // compared with what arrived before.
    std::int64_t From(std::int64_t have);
    // Takes a block the server sent: the part that repeats bytes already there is compared and
    // left out of `fresh`. Fails when it differs (the server did not start where asked) or the
    // file would grow past the size the server gave.
    Status Take(std::string_view block, std::int64_t have, std::string_view& fresh);
    // The bytes that were written, the last of which a later try compares.
    void Kept(std::string_view written);
    // After a try that ended: the file has the size the server gave.
    Status Whole(std::int64_t have) const;
    // The last try sent what was not asked for.
    bool Overran() const { return overran_; }
    // The file starts again from its first byte.
    void Forget();

private:
    std::string name_;
    platform::RemoteFile first_;
    bool overran_ = false;
    std::string tail_;     // the last bytes written, up to kOverlap
    std::string repeated_; // what the try in progress must send first
};

} // namespace olv::transfer
