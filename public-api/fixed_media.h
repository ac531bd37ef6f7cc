#pragma once
// Media sets with fixed fields, the counterparts of the token-keyed media maps.

#include <optional>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "public-api/media.h"

namespace portica {

struct Icons {
  std::optional<Media> navigationBack;
  std::optional<Media> navigationClose;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("Navigation.Back", &Icons::navigationBack),
                      platform::field("Navigation.Close", &Icons::navigationClose)};
  }
};

// No fields: they encode as {} and decode from any JSON value.
struct Images {
  static constexpr auto codingFields() { return std::tuple{}; }
};
struct Videos {
  static constexpr auto codingFields() { return std::tuple{}; }
};
struct Animations {
  static constexpr auto codingFields() { return std::tuple{}; }
};

}  // namespace portica
