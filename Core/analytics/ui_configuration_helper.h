#pragma once
// How the integrator customised the user interface, for the analytics
// configuration context.

#include <memory>
#include <optional>

#include "analytics-events/ui_configuration.h"
#include "platform/device/screen.h"
#include "public-api/theme.h"

namespace core {

struct UIConfigurationHelper {
  // Its appearance stands in for a theme without a mode.
  std::shared_ptr<const platform::Screen> screen;
  std::optional<portica::Theme> theme;

  // Custom colours when either colour map has an entry; text co-branding for
  // a non-empty branding text, logo co-branding for any logo (an empty one
  // too); the kit's logo always hidden; the theme's mode, else the screen's
  // appearance ("automatic" when unspecified).
  eventline::UIConfiguration makeUIConfiguration() const;
};

}  // namespace core
