#include "platform/ui/screen/window_painter.h"

#include "platform/ui/controllers/window.h"

namespace platform::ui {

// Stand-in until the hierarchy painter lands: only the window's size.
void paintWindow(controllers::Window& /*window*/, Painter& /*painter*/) {}

Painter paintWindow(controllers::Window& window, double scale) {
  Painter painter(window.bounds().width, window.bounds().height, scale);
  paintWindow(window, painter);
  return painter;
}

}  // namespace platform::ui
