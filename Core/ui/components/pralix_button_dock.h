#pragma once
// The buttons at the foot of a screen, made from their states: side by side
// when the dock is at least 472 points wide, one above the other below that.
// A new dock starts as a column and takes its axis from the width it
// measures once it has appeared, and again whenever that width changes.

#include <vector>

#include "Core/ui/components/pralix_button_state.h"
#include "platform/ui/view.h"

namespace core {

struct PralixButtonDock {
  explicit PralixButtonDock(std::vector<PralixButtonState> buttons) : buttons(std::move(buttons)) {}

  // In display order: left to right, or top to bottom.
  std::vector<PralixButtonState> buttons;

  platform::ui::View body() const;
};

}  // namespace core
