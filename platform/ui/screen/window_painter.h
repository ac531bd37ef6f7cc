#pragma once
// Paints what a window shows: its root controller's view hierarchy and
// everything presented over it, with the animations' current values. The
// desktop window and the tests use the same painter. Main thread only.

#include "platform/ui/render/painter.h"

namespace platform::ui::controllers {
class Window;
}

namespace platform::ui {

// Into a painter of the window's size (in points) at any scale.
void paintWindow(controllers::Window& window, Painter& painter);
// A new painter of the window's size at `scale`, painted.
Painter paintWindow(controllers::Window& window, double scale = 1);

}  // namespace platform::ui
