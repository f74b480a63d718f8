#include "install/public_ip.h"

#include <algorithm>

namespace olv::install {
namespace {

// The page is asked again until its answer is longer than a short address.
constexpr int kAddressAttempts = 11;
constexpr size_t kShortestAddress = 8;
// One attempt: to connect, and in all.
constexpr std::chrono::milliseconds kAttemptConnect{std::chrono::seconds(15)};
constexpr std::chrono::milliseconds kAttemptTotal{std::chrono::seconds(30)};
// The page is a few words and an address; a longer answer is not that page, and is not read.
constexpr std::size_t kLargestPage = 4096;
// Digits and full stops beyond this are no address and stay out of the log.
constexpr std::size_t kLongestAddressText = 64;

} // namespace

std::string GetPublicIP(platform::Http& http, const std::string& url, const platform::NetworkWait& wait) {
    const auto body = http.GetShort(url, wait, kLargestPage);
    if (!body)
        return "ERRO";
    std::string address;
    for (char c : *body) {
        if ((c >= '0' && c <= '9') || c == '.')
            address += c;
    }
    return address.size() > kLongestAddressText ? "ERRO" : address;
}

std::string PublicAddress(model::RunContext& run, std::chrono::milliseconds bound) {
    auto& clock = run.Os().clock;
    const auto deadline = clock.Steady() + bound;
    std::string address = "ERRO";
    for (int attempt = 0; attempt < kAddressAttempts && !run.Abandoning(); ++attempt) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock.Steady());
        if (left <= std::chrono::milliseconds::zero())
            break;
        platform::NetworkWait wait;
        wait.connect = std::min(kAttemptConnect, left);
        wait.total = std::min(kAttemptTotal, left);
        wait.stall = wait.total;
        wait.idle = [&run] { return run.KeepWaiting(); };
        address = GetPublicIP(run.Os().http, run.Config().publicAddressUrl, wait);
        if (address.size() > kShortestAddress)
            break;
    }
    return address;
}

} // namespace olv::install
