#pragma once
// SHA-256 of a stream of bytes, from a system library: the packages fetched from the maker's
// server are compared with the sums it publishes, so the hash must be one that many eyes have
// checked. One backend per system (libcrypto here, the system's own cryptography on Windows).
#include <cstddef>
#include <memory>
#include <string>

namespace olv::platform {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(const void* data, std::size_t size);
    // The digest of every byte added so far, as 64 lower-case hexadecimal digits; the object
    // then starts again from no bytes.
    std::string HexDigest();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace olv::platform
