#pragma once
// When an exchange with the server is tried again, and how long to wait before each new try.
#include "platform/status.h"

#include <algorithm>

namespace olv::transfer {

// A break the next try may get past: the connection failed or the server answered with a
// transient refusal (4xx, "426 Connection closed; transfer aborted.").
inline bool Transient(const Status& failed) {
    return failed.kind == ErrorKind::Network ||
           (failed.kind == ErrorKind::Protocol && !failed.message.empty() && failed.message[0] == '4');
}

// The first pause before a new try is one second; each later one is twice as long.
inline int RetryPauseMilliseconds(int attempt) {
    constexpr int kFirstRetryPauseMilliseconds = 1000;
    return kFirstRetryPauseMilliseconds << std::min(attempt - 1, 8);
}

} // namespace olv::transfer
