/*
 * Defines the navigation bar choices and the settings object that carries one of them into the
 * theme-independent part of the JSON configuration.
 */
#pragma once

#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace portica {

// One list feeds both the enum and its raw values: backOnly is the C++ name, "BackOnly" the text
// in JSON.
#define PORTICA_NAVIGATION_BAR_CASES(X) \
  X(backAndExit, "BackAndExit") X(backOnly, "BackOnly") X(hidden, "Hidden")

enum class NavigationBar { PORTICA_NAVIGATION_BAR_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(NavigationBar, PORTICA_NAVIGATION_BAR_CASES)

// Which navigation buttons the kit's screens show.
struct Navigation {
  NavigationBar navigationBar;

  bool operator==(const Navigation&) const = default;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("navigationBar", &Navigation::navigationBar)};
  }
};

}  // namespace portica
