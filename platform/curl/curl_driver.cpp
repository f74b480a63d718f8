#include "platform/curl/curl_driver.h"

#include "platform/curl/curl_library.h"

#include <algorithm>
#include <utility>

namespace olv::platform::curl {
namespace {

using Clock = std::chrono::steady_clock;

// libcurl 7.88 can end one step of an FTP session with the next reply already read, then wait
// for the socket until its own one-second poll ends; a short poll finds that reply at once.
constexpr int kPollMilliseconds = 20;
// Idle work runs twice within the promised interval, so that its own time does not stretch it.
constexpr auto kIdleStep = kIdleInterval / 2;

long Milliseconds(std::chrono::milliseconds duration) {
    return static_cast<long>(std::max<std::chrono::milliseconds::rep>(0, duration.count()));
}

// The result of the handle's finished transfer, if it finished.
bool Finished(CURLM* multi, CURLcode& code) {
    int queued = 0;
    while (CURLMsg* message = Curl().multi_info_read(multi, &queued)) {
        if (message->msg == CURLMSG_DONE) {
            code = message->data.result;
            return true;
        }
    }
    return false;
}

// How long to wait for the sockets: no longer than libcurl's own next deadline. While it opens an
// FTP data connection it watches no socket, only a timer, and a fixed poll would sleep through
// that timer's end.
int PollMilliseconds(CURLM* multi) {
    long deadline = -1;
    if (Curl().multi_timeout(multi, &deadline) != CURLM_OK || deadline < 0)
        return kPollMilliseconds;
    return static_cast<int>(std::min<long>(deadline, kPollMilliseconds));
}

// libcurl opens with the wait's idle work running beside it; a stop asked meanwhile is seen by
// the first exchange.
NetworkWait OpenedFor(NetworkWait wait) {
    if (wait.idle)
        OpenCurlWhile([&wait] { (void)wait.idle(); }, kIdleStep);
    return wait;
}

} // namespace

CurlDriver::CurlDriver(NetworkWait wait)
    : wait_(OpenedFor(std::move(wait))), multi_(Curl().multi_init()), lastIdle_(Clock::now()) {}

CurlDriver::~CurlDriver() {
    if (multi_)
        Curl().multi_cleanup(multi_);
}

void CurlDriver::Bound(CURL* easy) const {
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(wait_.connect));
    Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(wait_.total));
    // libcurl's own wait for an FTP reply must not end before the stall bound does.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(wait_.stall).count() + 1;
    Curl().easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(seconds));
}

// The idle work's clock runs over every exchange of the session: a sequence of short exchanges
// (log-in, folder, size, sums, retrieval) keeps the window alive as one long one does.
bool CurlDriver::KeepGoing(Clock::time_point now) {
    if (now - lastIdle_ < kIdleStep)
        return true;
    const bool going = !wait_.idle || wait_.idle();
    lastIdle_ = Clock::now();
    return going;
}

void CurlDriver::CloseConnections() {
    if (multi_)
        Curl().multi_cleanup(multi_);
    multi_ = Curl().multi_init();
}

Outcome CurlDriver::Perform(CURL* easy) {
    if (!multi_ || Curl().multi_add_handle(multi_, easy) != CURLM_OK)
        return {Ending::Finished, CURLE_FAILED_INIT};
    Touch();
    periodStart_ = lastByte_;
    periodBytes_ = 0;
    Outcome outcome;
    for (;;) {
        int running = 0;
        if (Curl().multi_perform(multi_, &running) != CURLM_OK) {
            outcome.code = CURLE_FAILED_INIT;
            break;
        }
        if (Finished(multi_, outcome.code))
            break;
        const auto now = Clock::now();
        if (now - lastByte_ >= wait_.stall) {
            outcome.ending = Ending::Stalled;
            break;
        }
        if (TooSlow(easy, now)) {
            outcome.ending = Ending::Slow;
            break;
        }
        if (!KeepGoing(now)) {
            outcome.ending = Ending::Stopped;
            break;
        }
        if (const int poll = PollMilliseconds(multi_); poll > 0)
            Curl().multi_poll(multi_, nullptr, 0, poll, nullptr);
    }
    // Removing a transfer that has not finished closes its connection.
    Curl().multi_remove_handle(multi_, easy);
    return outcome;
}

bool CurlDriver::TooSlow(CURL* easy, Clock::time_point now) {
    if (wait_.lowestBytesPerSecond <= 0 || now - periodStart_ < wait_.stall)
        return false;
    curl_off_t received = 0, sent = 0;
    Curl().easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    Curl().easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
    const std::int64_t moved = received + sent;
    // Nothing moved at all: a silence, which the stall bound names once it lasts long enough.
    // Judged here, replies that ended after the period began would make it "too slow" first.
    if (moved == periodBytes_) {
        periodStart_ = now;
        return false;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait_.stall).count();
    const bool slow = moved - periodBytes_ < wait_.lowestBytesPerSecond * std::max<std::int64_t>(seconds, 1);
    periodStart_ = now;
    periodBytes_ = moved;
    return slow;
}

} // namespace olv::platform::curl
