// Core's JSON value read from any text: writing it and reading the text again
// gives an equal value (equal both ways, with the same hash), and text written
// from a value read back is stable. The first pass may still change text: -0.0
// is written "-0", which reads back as the integer 0. Keys are data, so the
// key strategy does not change a value.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Core/foundation/json.h"
#include "Core/foundation/json_coders.h"
#include "fuzz/fuzz_support.h"
#include "platform/coding/coding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::asText(data, size);
  core::JSON value;
  try {
    value = platform::JSONDecoder().decode<core::JSON>(text);
  } catch (const platform::DecodingError&) {
    return 0;
  }

  const std::string written = platform::JSONEncoder().encodeToString(value);
  const auto back = platform::JSONDecoder().decode<core::JSON>(written);
  fuzz::require(value == back && back == value, "a written value reads back equal, both ways");
  fuzz::require(value.hashValue() == back.hashValue(), "equal values hash alike");
  const std::string rewritten = platform::JSONEncoder().encodeToString(back);
  fuzz::require(platform::JSONEncoder().encodeToString(
                    platform::JSONDecoder().decode<core::JSON>(rewritten)) == rewritten,
                "text written from a value read back is stable");
  fuzz::require(core::snakeDecoder().decode<core::JSON>(text) == value,
                "the key strategy leaves the value's keys alone");
  return 0;
}
