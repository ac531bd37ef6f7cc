#pragma once
// Identities (`.id(value)`, for-each ids) as text, so that values of any
// hashable type compare as keys. Strings and integers keep their value;
// other types go by their hash.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform::ui {

template <class T>
std::string idText(const T& value) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return "s" + std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<T, bool>) {
    return value ? "b1" : "b0";
  } else if constexpr (std::is_integral_v<T>) {
    return "i" + std::to_string(value);
  } else if constexpr (std::is_enum_v<T>) {
    return "e" + std::to_string(static_cast<std::underlying_type_t<T>>(value));
  } else {
    return "h" + std::to_string(std::hash<T>{}(value));
  }
}

}  // namespace platform::ui
