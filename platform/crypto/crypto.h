#pragma once
// Hashes, message authentication and random bytes.

#include <cstddef>

#include "platform/coding/data.h"

namespace platform::crypto {

// The 32-byte SHA-256 digest.
Data sha256(const Data& data);
// The 32-byte HMAC-SHA256 of `data` under `key`.
Data hmacSha256(const Data& data, const Data& key);
// Bytes from the system's secure random source.
Data randomBytes(std::size_t count);

}  // namespace platform::crypto
