#pragma once
// What the harnesses share: the input as text, and invariants that stop the
// process when they break, so that libFuzzer keeps the input as a crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/coding/fatal_error.h"

namespace fuzz {

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline void require(bool holds, std::string_view invariant) {
  if (!holds) platform::fatalError(invariant);
}

}  // namespace fuzz
