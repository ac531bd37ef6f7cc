#pragma once
// The integrator's theme: appearance mode, co-branding, colour and corner
// radius overrides keyed by design-token names, and themable media and fonts.

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"
#include "public-api/resources.h"
#include "public-api/theme_tokens.h"

namespace portica {

#define PORTICA_THEME_MODE_CASES(X) X(light, "Light") X(dark, "Dark")
enum class ThemeMode { PORTICA_THEME_MODE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(ThemeMode, PORTICA_THEME_MODE_CASES)

struct Branding {
  std::optional<std::string> text;
  std::optional<std::string> logo;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("text", &Branding::text),
                      platform::field("logo", &Branding::logo)};
  }
};

// Colour maps hold hexadecimal colour strings, dimensions corner radii in
// points; neither is validated here. An absent map and a present empty one
// are different states, and both survive a round trip. In JSON, member names
// that are no token are dropped while a malformed value fails whatever its
// name.
struct Theme {
  std::optional<std::string> id;
  std::optional<ThemeMode> mode;
  std::optional<Branding> branding;
  std::optional<std::map<ColorTokens, std::string>> lightColors;
  std::optional<std::map<ColorTokens, std::string>> darkColors;
  std::optional<Resources> resources;
  std::optional<std::map<DimensionTokens, double>> dimensions;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("id", &Theme::id),
                      platform::field("mode", &Theme::mode),
                      platform::field("branding", &Theme::branding),
                      platform::field("lightColors", &Theme::lightColors),
                      platform::field("darkColors", &Theme::darkColors),
                      platform::field("resources", &Theme::resources),
                      platform::field("dimensions", &Theme::dimensions)};
  }
};

}  // namespace portica
