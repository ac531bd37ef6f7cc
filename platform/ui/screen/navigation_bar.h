#pragma once
// Paints a navigation bar as laid out (navigation_bar_layout.h). Main thread
// only.

#include "platform/ui/controllers/navigation_bar_layout.h"

namespace platform::ui {

class Painter;

// In the bounds of the navigation controller's view.
void paintNavigationBar(const NavigationBarLayout& layout, Painter& painter);

}  // namespace platform::ui
