/*
 * Carries two optional chip values from the caller to an encoder.
 */
#pragma once
// The chip of a document.

#include <cstdint>
#include <optional>

#include "platform/coding/coding_fwd.h"

namespace eventline {

class NfcProperties {
 public:
  NfcProperties(std::optional<bool> nfcSupport, std::optional<std::int64_t> canLength);

  void encode(platform::Encoder& encoder) const;

 private:
  // Absent and false are different states, so test for presence before reading the flag.
  std::optional<bool> nfcSupport_;
  std::optional<std::int64_t> canLength_;
};

}  // namespace eventline
