/*
 * Creates the single settings object on first use and never frees it.
 */
#include "platform/ui/accessibility_settings.h"

namespace platform::ui {

AccessibilitySettings& AccessibilitySettings::shared() {
  static auto* settings = new AccessibilitySettings();
  return *settings;
}

}  // namespace platform::ui
