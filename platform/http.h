#pragma once
#include "platform/network_wait.h"
#include "platform/status.h"

#include <cstddef>
#include <string>

namespace olv::platform {

class Http {
public:
    virtual ~Http() = default;
    // GET: the body. Fails on no connection or no answer within `wait` (kind Network), an
    // error status (Protocol), or when the wait's idle work says to stop (Interrupted).
    virtual Result<std::string> Get(const std::string& url, const NetworkWait& wait) = 0;
    // GET of a page that must be short: a body longer than `largest` bytes fails (kind Other)
    // without being kept. A client that cannot stop early reads it all first.
    virtual Result<std::string> GetShort(const std::string& url, const NetworkWait& wait, std::size_t largest) {
        auto body = Get(url, wait);
        if (body && body->size() > largest)
            return TooLong(largest);
        return body;
    }

protected:
    static Status TooLong(std::size_t largest) {
        return Status::Error(ErrorKind::Other, "A página respondeu mais de " + std::to_string(largest) + " bytes");
    }
};

} // namespace olv::platform
