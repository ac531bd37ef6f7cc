#pragma once
// The kit's indeterminate progress indicator: a thin circular track with a
// quarter arc that turns at constant speed, 0.6 seconds a cycle, for as long
// as it is on screen. Its colours come from the design-token theme of the
// environment; it is hidden from screen readers (the screen around it speaks).

#include "platform/ui/view.h"

namespace core {

struct LoadingSpinner {
  platform::ui::View body() const;
};

}  // namespace core
