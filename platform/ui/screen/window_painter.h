#pragma once
// Paints what a window shows: its root controller's view hierarchy and
// everything presented over it, with the animations' current values. The
// desktop window and the tests use the same painter. Main thread only.
//
// The window is laid out first. Then, over the system background of the root
// controller's style, each view that is not hidden or fully transparent
// paints back to front: its background colour, its own content
// (View::draw), its subviews, in an opacity group when translucent and
// clipped to its bounds when it clips. Controllers add what their views do
// not hold: a navigation controller's bar over its view (navigation_bar.h),
// an alert's panel (alert_panel.h), and the dimming of a page or form sheet
// over what it covers. Custom presentations dim with views of their own.

#include "platform/ui/render/painter.h"

namespace platform::ui::controllers {
class View;
class Window;
}  // namespace platform::ui::controllers

namespace platform::ui {

// Into a painter of the window's size (in points) at any scale.
void paintWindow(controllers::Window& window, Painter& painter);
// A new painter of the window's size at `scale`, painted.
Painter paintWindow(controllers::Window& window, double scale = 1);

// Paints a view and its subviews as the window's painter does, in its
// superview's coordinates: for a view's draw() that paints a subview itself
// among its own content (View::drawWithSubviews). Within a window's paint it
// knows the window's controllers (bars, alerts, sheets).
void paintView(const controllers::View& view, Painter& painter);

}  // namespace platform::ui
