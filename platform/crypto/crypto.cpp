#include "platform/crypto/crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace platform::crypto {
namespace {

// Looked up once: given the built-in table's digest, OpenSSL looks the
// algorithm up again for every digest it makes.
const EVP_MD* sha256Algorithm() {
  static EVP_MD* const fetched = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  return fetched != nullptr ? fetched : EVP_sha256();
}

}  // namespace

Data sha256(const Data& data) {
  std::vector<std::uint8_t> digest(32);
  unsigned int length = 0;
  if (EVP_Digest(data.bytes.data(), data.bytes.size(), digest.data(), &length, sha256Algorithm(),
                 nullptr) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  return Data(std::move(digest));
}

Data hmacSha256(const Data& data, const Data& key) {
  std::vector<std::uint8_t> digest(32);
  unsigned int length = 0;
  // An empty key is a valid HMAC key; give OpenSSL a non-null pointer for it.
  static const std::uint8_t kEmpty = 0;
  const void* keyBytes = key.bytes.empty() ? &kEmpty : key.bytes.data();
  if (HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.bytes.size()), data.bytes.data(),
           data.bytes.size(), digest.data(), &length) == nullptr) {
    throw std::runtime_error("HMAC-SHA256 failed");
  }
  return Data(std::move(digest));
}

Data randomBytes(std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  if (count > 0 && RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    throw std::runtime_error("The secure random source failed");
  }
  return Data(std::move(bytes));
}

}  // namespace platform::crypto
