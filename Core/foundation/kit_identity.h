#pragma once
// The kit's own version and the reverse-DNS prefix of its queue labels.

#include <string_view>

namespace core {

inline constexpr std::string_view kitVersion = "100.16.0";
inline constexpr std::string_view kitIdentifierPrefix = "com.pralix.sdk.";

}  // namespace core
