#pragma once
// A colour for light appearance and one for dark, and the kit's named pairs.

#include <optional>

#include "platform/graphics/color.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/environment_keys.h"
#include "public-api/theme.h"

namespace core {

struct AdaptiveColor {
  platform::Color light;
  platform::Color dark;

  // The theme's mode; without one, the process's interface style at the
  // moment of the call. Dark gives `dark`, anything else `light`.
  platform::UIColor resolve(std::optional<portica::ThemeMode> mode) const;
  platform::Color resolve(platform::ui::ColorScheme scheme) const;
  // Unlike a missing mode, `unspecified` gives `light` here: the process's
  // style is not consulted.
  platform::UIColor resolvedUIColor(platform::UserInterfaceStyle style) const;

  // The named pairs, each made once on first read.
  static const AdaptiveColor& backgroundAction();
  static const AdaptiveColor& contentOnAction();
  static const AdaptiveColor& backgroundActionDisabled();
  static const AdaptiveColor& contentOnActionDisabled();
  static const AdaptiveColor& contentAction();
  static const AdaptiveColor& backgroundSurface();
  static const AdaptiveColor& borderAction();
  static const AdaptiveColor& contentMain();
  static const AdaptiveColor& contentSecondary();
  static const AdaptiveColor& backgroundSurfaceAlt();
  static const AdaptiveColor& contentNegative();
  static const AdaptiveColor& backgroundNegativeSubtle();
  static const AdaptiveColor& backgroundInfoSubtle();
  static const AdaptiveColor& contentInfo();
  static const AdaptiveColor& backgroundWarningSubtle();
  static const AdaptiveColor& contentWarning();
  static const AdaptiveColor& borderInputActive();
  static const AdaptiveColor& backgroundSpinner();
  static const AdaptiveColor& contentSpinner();
  static const AdaptiveColor& contentAlwaysLight();
  static const AdaptiveColor& backgroundPositiveLight();
  static const AdaptiveColor& borderPositiveLight();
  static const AdaptiveColor& borderPositive();
  static const AdaptiveColor& borderInverseAction();
  static const AdaptiveColor& borderNeutralLight();
  static const AdaptiveColor& contentPositiveBase();
  static const AdaptiveColor& backgroundPositiveSubtle();
  static const AdaptiveColor& contentWarningBase();
  static const AdaptiveColor& backgroundNegativeSubtleCapture();
  static const AdaptiveColor& borderPositiveRing();
  static const AdaptiveColor& borderNegativeBase();
  static const AdaptiveColor& backgroundVerificationSpinner();
  static const AdaptiveColor& borderVerificationSpinnerTrack();
  static const AdaptiveColor& borderVerificationSpinnerProgress();
  static const AdaptiveColor& directionBoxArrow();
  static const AdaptiveColor& backgroundActionSubtleHover();
  static const AdaptiveColor& borderInput();
  static const AdaptiveColor& dragHandle();
};

}  // namespace core
