/*
 * Boils the integrator's theme down to a few yes-or-no answers and one appearance value, treating
 * every missing optional part as not customised.
 */
#include "Core/analytics/ui_configuration_helper.h"

#include "Core/analytics/analytics_theme.h"

namespace core {

namespace {

template <class Map>
bool hasEntries(const std::optional<Map>& map) {
  return map && !map->empty();
}

}  // namespace

eventline::UIConfiguration UIConfigurationHelper::makeUIConfiguration() const {
  using ThemeConfigured = eventline::UIConfiguration::ThemeConfigured;
  // Points into the `theme` member rather than a copy; null without a theme or without branding,
  // which makes both branding answers below false.
  const portica::Branding* branding = theme && theme->branding ? &*theme->branding : nullptr;
  const bool themeHasMode = theme && theme->mode;
  return eventline::UIConfiguration(
      theme && (hasEntries(theme->lightColors) || hasEntries(theme->darkColors)),
      branding && hasEntries(branding->text), branding && branding->logo.has_value(), true,
      themeHasMode ? analyticsTheme<ThemeConfigured>(theme)
                   : analyticsTheme<ThemeConfigured>(screen->userInterfaceStyle()));
}

}  // namespace core
