#pragma once
// The kit's navigation controller: one per executed module, and the modal
// form that wraps a presented screen. A module's controller shows the kit's
// loading screen, with the bar hidden, until its first screen is shown, so
// that moving from one module to the next never shows an empty stack. It
// tells its owner of each completed back step. Main thread only; make it with
// std::make_shared.

#include <functional>
#include <memory>

#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"

namespace core {

class CorvaneNavigationController : public platform::ui::controllers::NavigationController,
                                    public platform::ui::controllers::NavigationControllerDelegate {
 public:
  // `presentsModal`: the modal form, which wraps a presented screen; it shows
  // no placeholder and cannot be swiped away.
  explicit CorvaneNavigationController(bool presentsModal);
  // The kit builds its controllers in code, with their form.
  CorvaneNavigationController() = delete;
  CorvaneNavigationController(
      std::shared_ptr<platform::ui::controllers::ViewController> rootViewController) = delete;

  bool presentsModal() const { return presentsModal_; }
  // The placeholder shown until the first screen.
  const std::shared_ptr<platform::ui::controllers::HostingController>& loadingScreen() const {
    return loadingScreen_;
  }

  // Called on the main thread once per completed back step: a pop (the back
  // button's among them), or an edge swipe when it completes; never at a
  // swipe's start nor for a cancelled one. Empty at first.
  std::function<void()> onDidPopViewController;

  // Portrait only, and the status bar follows the visible screen.
  bool shouldAutorotate() const override { return false; }
  platform::ui::controllers::InterfaceOrientation preferredInterfaceOrientationForPresentation()
      const override {
    return platform::ui::controllers::InterfaceOrientation::portrait;
  }
  platform::ui::controllers::StatusBarStyle preferredStatusBarStyle() const override {
    return platform::ui::controllers::StatusBarStyle::lightContent;
  }
  std::shared_ptr<platform::ui::controllers::ViewController> childViewControllerForStatusBarStyle()
      const override {
    return visibleViewController();
  }

  // Whatever is about to be shown takes the placeholder's place for good.
  void willShow(platform::ui::controllers::NavigationController& navigation,
                platform::ui::controllers::ViewController& controller, bool animated) override;

 protected:
  void viewDidLoad() override;
  void didPop(const std::shared_ptr<platform::ui::controllers::ViewController>& popped) override;

 private:
  bool presentsModal_;
  std::shared_ptr<platform::ui::controllers::HostingController> loadingScreen_;
};

}  // namespace core
