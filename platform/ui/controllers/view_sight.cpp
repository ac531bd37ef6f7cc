// Whether what a view paints can be seen in its window. A window paints
// frames for an animation only while it can: a spinner kept under the
// screen on top of it, or under a full-screen presentation, asks for none.

#include <algorithm>

#include "platform/ui/controllers/placed_views.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controllers/window.h"

namespace platform::ui::controllers {
namespace {

// Shows its model: nothing about it slides or fades.
bool atRest(const View& view) {
  return view.presentationFrame() == view.frame() && view.presentationAlpha() == view.alpha();
}

bool transparent(const View& view) {
  return view.alpha() <= 0 && view.presentationAlpha() <= 0;
}

// Whether the view is the placement of an opaque page that the window
// shows: pages show only in what the topmost presentation shows.
bool placesOpaquePage(const View& view, const Window& window) {
  if (!placedViewsHosted()) return false;
  const auto& placed = placedViews();
  const bool page = std::ranges::any_of(placed, [&](const ListedPlacedView& listed) {
    return listed.view->isOpaque() && listed.view->placement().get() == &view;
  });
  if (!page) return false;
  auto top = window.rootViewController();
  while (top && top->presentedViewController()) top = top->presentedViewController();
  return !top || !top->isViewLoaded() || view.isDescendant(*top->viewIfLoaded());
}

// Whether the view, with what it holds, paints every point of `area` (in
// window points) opaquely, at rest.
bool covers(const View& view, const Window& window, const Rect& area) {
  if (view.isHidden() || view.alpha() < 1 || !atRest(view)) return false;
  const Rect frame = view.convert(view.bounds(), nullptr);
  const bool holds = frame.contains(area);
  // Nothing it holds paints outside it.
  if (view.clipsToBounds() && !holds) return false;
  if (holds) {
    const auto& background = view.backgroundColor();
    if (background && Color::fromUIColor(*background).alpha >= 1) return true;
    if (placesOpaquePage(view, window)) return true;
  }
  if (view.drawsOpaquely(window.convert(area, &view))) return true;
  return std::ranges::any_of(view.subviews(), [&](const std::shared_ptr<View>& subview) {
    return !view.drawsSubview(*subview) && covers(*subview, window, area);
  });
}

}  // namespace

std::shared_ptr<Window> View::showingWindow(const std::optional<Rect>& area) const {
  auto window = this->window();
  if (!window) return nullptr;
  // In window points; none once a view around it moves (it may come out
  // from under what covers it now).
  std::optional<Rect> inWindow;
  if (area) {
    // Only what lies in the window can show.
    const Rect shown = convert(*area, nullptr).intersection(window->bounds());
    if (shown.width > 0 && shown.height > 0) inWindow = shown;
  }
  for (const View* view = this; view != nullptr;) {
    if (view->isHidden() || transparent(*view)) return nullptr;
    if (const auto controller = view->controller_.lock();
        controller && controller->appearance() == ViewController::Appearance::disappeared) {
      return nullptr;
    }
    if (!atRest(*view)) inWindow.reset();
    const auto parent = view->superview();
    if (!parent) break;
    if (inWindow) {
      const auto& siblings = parent->subviews();
      auto above = std::find_if(siblings.begin(), siblings.end(),
                                [view](const auto& sibling) { return sibling.get() == view; });
      if (above != siblings.end()) ++above;
      for (; above != siblings.end(); ++above) {
        if (!parent->drawsSubview(**above) && covers(**above, *window, *inWindow)) return nullptr;
      }
    }
    view = parent.get();
  }
  return window;
}

}  // namespace platform::ui::controllers
