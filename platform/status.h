#pragma once
// Outcome of an operation that can fail for expected reasons: ok, or what went wrong (a kind
// that callers may act on) and the error text a log line carries.
#include <optional>
#include <string>
#include <utility>

namespace olv {

enum class ErrorKind {
    None,        // no error
    NotFound,    // the file, folder or drive is not there
    Exists,      // the name is taken already
    Denied,      // no permission, or a read-only place
    NoSpace,     // the disk or the quota is full
    Network,     // no connection: unknown host, refused, timed out, broken off
    Protocol,    // the server answered and refused
    Interrupted, // the user or the program stopped it
    Other,
};

struct [[nodiscard]] Status {
    bool ok = true;
    ErrorKind kind = ErrorKind::None;
    std::string message;

    static Status Ok() { return {}; }
    static Status Error(std::string text) { return Error(ErrorKind::Other, std::move(text)); }
    static Status Error(ErrorKind kind, std::string text) { return {false, kind, std::move(text)}; }
    explicit operator bool() const { return ok; }
};

// A value, or the status that says why there is none.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    // A failure; an ok status here would be a result without a value.
    Result(Status failure) : status_(std::move(failure)) {
        if (status_.ok)
            status_ = Status::Error("no value");
    }

    explicit operator bool() const { return status_.ok; }
    const Status& AsStatus() const { return status_; }
    ErrorKind Kind() const { return status_.kind; }
    const std::string& Message() const { return status_.message; }

    T& Value() & { return *value_; }
    const T& Value() const& { return *value_; }
    T&& Value() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }

private:
    Status status_;
    std::optional<T> value_;
};

} // namespace olv
