#pragma once
// One action button of a screen, as the screen's view state describes it;
// the button dock turns it into a primary or secondary button.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/image.h"

namespace core {

struct PralixButtonState {
  PralixButtonState(bool isPrimary, std::string title, bool isDestructive,
                    std::optional<platform::ui::Image> trailingIcon, bool isEnabled,
                    std::function<void()> action)
      : isPrimary(isPrimary),
        title(std::move(title)),
        isDestructive(isDestructive),
        trailingIcon(std::move(trailingIcon)),
        isEnabled(isEnabled),
        action(std::move(action)) {}

  bool isPrimary;
  std::string title;
  // Primary buttons only.
  bool isDestructive;
  std::optional<platform::ui::Image> trailingIcon;
  bool isEnabled;
  std::function<void()> action;

  // Everything but the action: a screen that rebuilds its closures does not
  // count as changed. Icons compare by what they show.
  bool operator==(const PralixButtonState& other) const {
    return isPrimary == other.isPrimary && title == other.title &&
           isDestructive == other.isDestructive && trailingIcon == other.trailingIcon &&
           isEnabled == other.isEnabled;
  }
};

}  // namespace core
