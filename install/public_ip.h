#pragma once
#include "model/run_context.h"
#include "platform/http.h"

#include <chrono>
#include <string>

namespace olv::install {

// The whole lookup of the run's identification line ends within this time.
inline constexpr std::chrono::milliseconds kAddressLookupBound{std::chrono::seconds(30)};

// The digits and full stops of the public address page, or "ERRO" when it cannot be read.
std::string GetPublicIP(platform::Http& http, const std::string& url, const platform::NetworkWait& wait);

// Asks the page until its answer is longer than a short address, 11 times at most and all
// within `bound`, keeping the window alive; returns the last answer, whatever it is.
std::string PublicAddress(model::RunContext& run, std::chrono::milliseconds bound = kAddressLookupBound);

} // namespace olv::install
