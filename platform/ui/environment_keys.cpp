/*
 * Supplies the default localiser, which asks the main bundle at each lookup, and the text, accent
 * and selection colours for a light or dark scheme.
 */
#include "platform/ui/environment_keys.h"

#include "platform/bundle/bundle.h"

namespace platform::ui {

LocalizerKey::Value LocalizerKey::defaultValue() {
  return [](const std::string& key, const std::string& table) {
    return Bundle::main().localizedString(key, "", table);
  };
}

Color primaryColor(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color::white : Color::black;
}

Color accentColor(ColorScheme scheme) {
  // The desktop's usual link blue, lighter on dark backgrounds.
  return scheme == ColorScheme::dark ? Color{0.04, 0.52, 1.0, 1} : Color{0.0, 0.48, 1.0, 1};
}

Color selectionColor(ColorScheme scheme) {
  Color color = accentColor(scheme);
  // Only the alpha changes, so a new accent colour carries over to the selection.
  color.alpha = scheme == ColorScheme::dark ? 0.45 : 0.3;
  return color;
}

}  // namespace platform::ui
