/*
 * Holds a run's language settings and lists them in one field table for the coding layer.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/coding/coding_fields.h"

namespace portica {

struct Localisation {
  // The locale code the integrator chooses.
  std::optional<std::string> language;
  std::optional<std::vector<std::string>> allowedLanguages;
  // Locale code -> translation key -> text.
  std::optional<std::map<std::string, std::map<std::string, std::string>>> overrides;

  // The quoted text is the JSON member name, so a C++ member can be renamed without changing the
  // format as long as its text stays.
  static constexpr auto codingFields() {
    return std::tuple{platform::field("language", &Localisation::language),
                      platform::field("allowedLanguages", &Localisation::allowedLanguages),
                      platform::field("overrides", &Localisation::overrides)};
  }
};

}  // namespace portica
