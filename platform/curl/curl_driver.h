#pragma once
// Runs libcurl transfers through a multi handle with a short poll, so that the caller's idle
// work runs between network events and a silent server is given up on.
#include "platform/network_wait.h"

#include <chrono>
#include <cstdint>
#include <curl/curl.h>
#include <memory>

namespace olv::platform::curl {

// Why a transfer ended: its own result, or the wait's bounds (silence, too slow).
enum class Ending { Finished, Stopped, Stalled, Slow };

struct Outcome {
    Ending ending = Ending::Finished;
    CURLcode code = CURLE_OK;
};

class CurlDriver {
public:
    explicit CurlDriver(NetworkWait wait);
    ~CurlDriver();
    CurlDriver(const CurlDriver&) = delete;
    CurlDriver& operator=(const CurlDriver&) = delete;

    const NetworkWait& Wait() const { return wait_; }
    // Gives the handle the connect and total bounds of the wait.
    void Bound(CURL* easy) const;
    // A byte came from the server or went to it: the stall clock starts again.
    void Touch() { lastByte_ = std::chrono::steady_clock::now(); }
    // Runs the handle's transfer to its end. Connections stay in this driver's cache, so the
    // next transfer of the same handle reuses them.
    Outcome Perform(CURL* easy);
    // Closes the connections kept for later transfers (an FTP session logs out).
    void CloseConnections();

private:
    // Whether the bytes moved over the last full stall period fall below the lowest speed.
    bool TooSlow(CURL* easy, std::chrono::steady_clock::time_point now);
    // Runs the idle work when its time has come; false when it asks to stop.
    bool KeepGoing(std::chrono::steady_clock::time_point now);

    NetworkWait wait_;
    CURLM* multi_;
    std::chrono::steady_clock::time_point lastByte_;
    std::chrono::steady_clock::time_point periodStart_;
    std::int64_t periodBytes_ = 0;
    std::chrono::steady_clock::time_point lastIdle_;
};

} // namespace olv::platform::curl
