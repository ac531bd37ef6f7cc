#pragma once
// The kit's filled, full-width action button: the theme's brand colours, or
// its destructive ones for an action that deletes or abandons something.
// Colours, corner radius and font come from the theme in the environment and
// follow whether the button is enabled there.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace core {

struct PralixPrimaryButton {
  PralixPrimaryButton(std::string title, bool isDestructive,
                      std::optional<platform::ui::Image> trailingIcon, std::function<void()> action)
      : title(std::move(title)),
        isDestructive(isDestructive),
        trailingIcon(std::move(trailingIcon)),
        action(std::move(action)) {}

  std::string title;
  bool isDestructive;
  std::optional<platform::ui::Image> trailingIcon;
  std::function<void()> action;

  platform::ui::View body() const;
};

}  // namespace core
