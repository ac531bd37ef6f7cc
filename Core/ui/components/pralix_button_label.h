#pragma once
// What the primary and secondary buttons share: the bar around the title,
// the button with its spoken label and identifier.

#include <functional>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace core::detail {

struct PralixButtonLook {
  platform::Color content;
  platform::Color background;
  // Secondary buttons only.
  std::optional<platform::Color> outline;
  double cornerRadius;
  std::optional<std::string> fontFamily;
};

// A button that runs `action` (nothing while disabled) with the title in a
// bar at least 56 points high, clipped to the corner radius.
platform::ui::View pralixButton(const std::string& title,
                                const std::optional<platform::ui::Image>& trailingIcon,
                                const std::function<void()>& action, const PralixButtonLook& look,
                                const std::string& accessibilityIdentifier);

}  // namespace core::detail
