// SHA-256 through the system's own cryptography (BCrypt).
#include "platform/win32/windows_api.h"

#include "platform/sha256.h"

#include <bcrypt.h>

#include <algorithm>
#include <new>

namespace olv::platform {

struct Sha256::State {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;

    State() {
        if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
            throw std::bad_alloc();
    }
    ~State() {
        if (hash)
            ::BCryptDestroyHash(hash);
        ::BCryptCloseAlgorithmProvider(algorithm, 0);
    }
    void Start() {
        if (hash)
            ::BCryptDestroyHash(hash);
        hash = nullptr;
        // Only an exhausted memory makes these fail; a hash that silently stops would be worse.
        if (!BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0)))
            throw std::bad_alloc();
    }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    state_->Start();
}

Sha256::~Sha256() = default;

void Sha256::Add(const void* data, std::size_t size) {
    auto* bytes = static_cast<UCHAR*>(const_cast<void*>(data));
    while (size > 0) {
        const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(size, 1u << 30));
        if (!BCRYPT_SUCCESS(::BCryptHashData(state_->hash, bytes, piece, 0)))
            throw std::bad_alloc();
        bytes += piece;
        size -= piece;
    }
}

std::string Sha256::HexDigest() {
    UCHAR digest[32];
    if (!BCRYPT_SUCCESS(::BCryptFinishHash(state_->hash, digest, sizeof digest, 0)))
        throw std::bad_alloc();
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const UCHAR byte : digest) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    state_->Start();
    return hex;
}

} // namespace olv::platform
