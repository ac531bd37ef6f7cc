#pragma once
// The environment values the layer itself defines and reads.

#include <functional>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/font.h"
#include "platform/ui/open_url_action.h"
#include "platform/ui/text/dynamic_type.h"
#include "platform/ui/text/text_style.h"

namespace platform::ui {

enum class ColorScheme { light, dark };

// Whether the view is enabled: a view is enabled only when every ancestor is.
struct IsEnabledKey {
  using Value = bool;
  static Value defaultValue() { return true; }
};

// The process's current interface style, read anew each time.
struct ColorSchemeKey {
  using Value = ColorScheme;
  static Value defaultValue() {
    return currentUserInterfaceStyle() == UserInterfaceStyle::dark ? ColorScheme::dark
                                                                   : ColorScheme::light;
  }
};

struct DynamicTypeSizeKey {
  using Value = DynamicTypeSize;
  static Value defaultValue() { return DynamicTypeSize::large; }
};

// The accessibility settings' reduce-motion flag, read anew each time.
struct AccessibilityReduceMotionKey {
  using Value = bool;
  static Value defaultValue() { return AccessibilitySettings::shared().reduceMotion(); }
};

struct OpenURLKey {
  using Value = OpenURLAction;
  static Value defaultValue() { return OpenURLAction::system(); }
};

// Whether the views are shown in a container that takes the size of its
// content (a sheet that fits its content) rather than the screen's.
struct IsSelfSizingContainerKey {
  using Value = bool;
  static Value defaultValue() { return false; }
};

struct MultilineTextAlignmentKey {
  using Value = TextAlignment;
  static Value defaultValue() { return TextAlignment::leading; }
};

struct FontKey {
  using Value = Font;
  static Value defaultValue() { return Font::body(); }
};

// Absent: the primary colour of the colour scheme.
struct ForegroundColorKey {
  using Value = std::optional<Color>;
  static Value defaultValue() { return std::nullopt; }
};

// Looks up localisable text: (key, table) -> text. Default: the main bundle.
struct LocalizerKey {
  using Value = std::function<std::string(const std::string& key, const std::string& table)>;
  static Value defaultValue();
};

// The colour text and symbols take where no foreground colour was set.
Color primaryColor(ColorScheme scheme);
// The colour of default-style buttons.
Color accentColor(ColorScheme scheme);
// The colour behind selected text: the accent, light enough to read the
// text through.
Color selectionColor(ColorScheme scheme);

}  // namespace platform::ui
