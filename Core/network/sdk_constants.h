#pragma once
// Constants that name the kit itself.

#include <string_view>

namespace core {

struct SDKConstants {
  // Reported wherever the kit names its version (headers, upload fields).
  static constexpr std::string_view sdkVersion = "100.16.0";
};

}  // namespace core
