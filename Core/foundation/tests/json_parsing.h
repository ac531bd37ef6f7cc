#pragma once
// Core JSON values from JSON text, for the tests.

#include <string_view>

#include "Core/foundation/json.h"
#include "platform/coding/json_decoder.h"

namespace core::test_support {

inline JSON parse(std::string_view text) {
  return platform::JSONDecoder().decode<JSON>(text);
}

}  // namespace core::test_support
