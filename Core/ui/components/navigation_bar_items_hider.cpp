/*
 * Hides or shows the navigation bar of the surrounding stack from a view placed in its content.
 * updateView() passes each request to apply(), which walks the responder chain to a navigation
 * controller or stores the request. didMoveToWindow() then retries the stored request.
 */
#include "Core/ui/components/navigation_bar_items_hider.h"

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/view_controller.h"

namespace core {

namespace controllers = platform::ui::controllers;
namespace ui = platform::ui;

namespace {

// The first view controller up the responder chain.
std::shared_ptr<controllers::ViewController> owningController(const controllers::View& view) {
  for (auto responder = view.nextResponder(); responder; responder = responder->nextResponder()) {
    if (auto controller = std::dynamic_pointer_cast<controllers::ViewController>(responder))
      return controller;
  }
  return nullptr;
}

}  // namespace

void NavigationBarItemsHider::HiderView::apply(bool hidden) {
  auto controller = owningController(*this);
  auto navigation = controller ? controller->navigationController() : nullptr;
  if (!navigation) {
    // A later request replaces an earlier one, so only the latest is retried.
    pendingHidden = hidden;
    return;
  }
  navigation->setNavigationBarHidden(hidden, false);
}

void NavigationBarItemsHider::HiderView::didMoveToWindow() {
  View::didMoveToWindow();
  // The window is also null when the view leaves one; a waiting request is then kept.
  if (!window() || !pendingHidden) return;
  const bool hidden = *pendingHidden;
  // The reset comes after apply(), which may store the value again if there is still no navigation
  // controller. A request is therefore retried once per stored value and then dropped.
  apply(hidden);
  pendingHidden.reset();
}

ui::View NavigationBarItemsHider::body() const {
  // Nothing here for a screen reader to read.
  return ui::PlatformViewWrapper(*this).accessibilityHidden(true);
}

std::shared_ptr<NavigationBarItemsHider::HiderView> NavigationBarItemsHider::makeView(
    ui::PlatformViewContext<NavigationBarItemsHider>& /*context*/) const {
  auto view = std::make_shared<HiderView>();
  view->pendingHidden = isHidden;
  return view;
}

void NavigationBarItemsHider::updateView(
    HiderView& view, ui::PlatformViewContext<NavigationBarItemsHider>& /*context*/) const {
  view.apply(isHidden);
}

}  // namespace core
