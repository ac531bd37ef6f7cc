#pragma once
// What a hosted page is told about the run: which callbacks are wired, the
// language and its translation overrides, navigation, theme and which
// navigation actions the page may offer.

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "public-api/navigation.h"
#include "public-api/theme.h"

namespace portica {

struct BridgeContextConfiguration {
  std::optional<bool> enableBiometricCallbacks;
  std::optional<bool> enableCallbacks;
  // A locale identifier, or empty when none was chosen.
  std::string language;
  std::optional<Navigation> navigation;
  std::optional<bool> supportsBack;
  std::optional<bool> supportsExit;
  std::optional<bool> supportsExternalLink;
  std::optional<Theme> theme;
  std::optional<std::map<std::string, std::string>> translations;

  static constexpr auto codingFields() {
    using C = BridgeContextConfiguration;
    return std::tuple{platform::field("enableBiometricCallbacks", &C::enableBiometricCallbacks),
                      platform::field("enableCallbacks", &C::enableCallbacks),
                      platform::field("language", &C::language),
                      platform::field("navigation", &C::navigation),
                      platform::field("supportsBack", &C::supportsBack),
                      platform::field("supportsExit", &C::supportsExit),
                      platform::field("supportsExternalLink", &C::supportsExternalLink),
                      platform::field("theme", &C::theme),
                      platform::field("translations", &C::translations)};
  }
};

}  // namespace portica
