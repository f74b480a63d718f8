#pragma once
// Outcome of a platform operation: ok, or the error text a log line carries.
#include <string>
#include <utility>

namespace olv {

struct [[nodiscard]] Status {
    bool ok = true;
    std::string message;

    static Status Ok() { return {}; }
    static Status Error(std::string text) { return {false, std::move(text)}; }
    explicit operator bool() const { return ok; }
};

} // namespace olv
