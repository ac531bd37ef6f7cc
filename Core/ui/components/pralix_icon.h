#pragma once
// The circular icon tile of information and status screens: a filled circle
// of 60 points with one glyph on it, in the colours of the design-token theme
// of the environment. A pure display, never announced.

#include <optional>
#include <string>
#include <variant>

#include "platform/bundle/bundle.h"
#include "platform/graphics/color.h"
#include "platform/ui/view.h"

namespace core {

struct PralixIcon {
  enum class Style { neutral, negative };

  struct SfSymbol {
    std::string name;
  };
  // An image of an asset catalogue, with the bundle that holds it.
  struct AssetCatalog {
    std::string name;
    std::optional<platform::Bundle> bundle;
  };
  // The check mark that draws itself, always in the positive colours.
  struct AnimatedCheckmark {};
  using IconName = std::variant<SfSymbol, AssetCatalog, AnimatedCheckmark>;

  struct ViewState {
    ViewState(Style style, IconName icon, std::optional<std::string> accessibilityLabel)
        : style(style), icon(std::move(icon)), accessibilityLabel(std::move(accessibilityLabel)) {}
    // A system symbol by its name.
    ViewState(Style style, std::string iconName, std::optional<std::string> accessibilityLabel)
        : ViewState(style, SfSymbol{std::move(iconName)}, std::move(accessibilityLabel)) {}

    Style style;
    IconName icon;
    // Carried for whoever shows the tile; the tile itself is never announced.
    std::optional<std::string> accessibilityLabel;
  };

  explicit PralixIcon(ViewState state) : state(std::move(state)) {}

  ViewState state;

  platform::ui::View body() const;
};

// A check mark in a 24-point frame that draws itself once, from its first
// point to its last, when it comes on screen (at once under reduce motion).
struct AnimatedCheckmark {
  explicit AnimatedCheckmark(platform::Color color) : color(color) {}

  platform::Color color;

  platform::ui::View body() const;
};

}  // namespace core
