#pragma once
// A view placed inside a screen that hides or shows the navigation bar of the
// stack hosting that screen, without animation. A request made while the
// screen is not yet in a window waits until it enters one; with no
// navigation controller above the screen, nothing happens. It draws nothing
// and says nothing to a screen reader. Main thread only.
//
//   Content().background(NavigationBarItemsHider{.isHidden = undetermined})

#include <memory>
#include <optional>

#include "platform/ui/controllers/view.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/view.h"

namespace core {

struct NavigationBarItemsHider {
  // The platform view behind it: finds the hosting screen's navigation
  // controller through the responder chain.
  class HiderView final : public platform::ui::controllers::View {
   public:
    explicit HiderView(platform::ui::Rect frame = {}) : View(frame) {}

    // A visibility asked for while no navigation controller could be
    // reached; applied when the view enters a window.
    std::optional<bool> pendingHidden;

    // Hides or shows the bar at once when a navigation controller is
    // reachable; otherwise keeps the request in pendingHidden.
    void apply(bool hidden);

   protected:
    void didMoveToWindow() override;
  };

  using PlatformView = HiderView;

  bool isHidden = false;

  platform::ui::View body() const;

  std::shared_ptr<HiderView> makeView(
      platform::ui::PlatformViewContext<NavigationBarItemsHider>& context) const;
  void updateView(HiderView& view,
                  platform::ui::PlatformViewContext<NavigationBarItemsHider>& context) const;
};

}  // namespace core
