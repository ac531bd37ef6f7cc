#pragma once
// The kit's outlined, full-width action button: a see-through bar with the
// theme's outline and content colours, enabled or disabled as the
// environment says.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace core {

struct PralixSecondaryButton {
  PralixSecondaryButton(std::string title, std::optional<platform::ui::Image> trailingIcon,
                        std::function<void()> action)
      : title(std::move(title)), trailingIcon(std::move(trailingIcon)), action(std::move(action)) {}

  std::string title;
  std::optional<platform::ui::Image> trailingIcon;
  std::function<void()> action;

  platform::ui::View body() const;
};

}  // namespace core
