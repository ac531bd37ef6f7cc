#pragma once
// The circular icon tile of information and status screens: what it shows.

#include <optional>
#include <string>
#include <variant>

#include "platform/bundle/bundle.h"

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
};

}  // namespace core
