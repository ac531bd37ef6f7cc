#pragma once
// The scaffold of the kit's full-screen views: the screen's content on top,
// a flexible gap, then the button dock and the maker's footer, at most 520
// points wide and centred, over the screen's background. A change of the
// text size builds the whole scaffold anew, resetting what its content held.

#include <functional>
#include <optional>
#include <vector>

#include "Core/ui/components/pralix_button_state.h"
#include "platform/graphics/color.h"
#include "platform/ui/view.h"

namespace core {

struct Base {
  // `content` is called once, here.
  Base(std::vector<PralixButtonState> buttons, bool shouldHideFooter,
       std::optional<platform::Color> overriddenBackgroundColor,
       const std::function<platform::ui::View()>& content)
      : buttons(std::move(buttons)),
        content(content()),
        overriddenBackgroundColor(overriddenBackgroundColor),
        shouldHideFooter(shouldHideFooter) {}

  std::vector<PralixButtonState> buttons;
  platform::ui::View content;
  // Replaces the theme's background in every mode.
  std::optional<platform::Color> overriddenBackgroundColor;
  bool shouldHideFooter;

  platform::ui::View body() const;
};

}  // namespace core
