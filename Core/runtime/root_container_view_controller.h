#pragma once
// The kit's root screen: shows the loading screen, and a step's navigation
// controller on top of it while the step runs. The loading screen stays a
// child for the whole run; while a step is shown only its accessibility
// elements are hidden. Main thread only; make it with std::make_shared.

#include <memory>

#include "design-tokens/tokens_theme.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/controllers/view_controller.h"

namespace core {

class RootContainerViewController : public platform::ui::controllers::ViewController {
 public:
  explicit RootContainerViewController(tokenry::TokensTheme tokensTheme);

  // Back to the loading screen: every other child is removed.
  void showLoading();
  // The loading screen, then the navigation controller on top of it.
  void set(
      const std::shared_ptr<platform::ui::controllers::NavigationController>& navigationController);

  const std::shared_ptr<platform::ui::controllers::HostingController>& loadingScreen() const {
    return loadingScreen_;
  }

  bool shouldAutorotate() const override { return false; }
  platform::ui::controllers::InterfaceOrientationMask supportedInterfaceOrientations()
      const override {
    return platform::ui::controllers::InterfaceOrientationMask::portrait();
  }

 protected:
  void viewDidLoad() override;

 private:
  // The transition options: no duration, no curve of their own.
  platform::ui::controllers::AnimationOptions transition() const;

  std::shared_ptr<platform::ui::controllers::HostingController> loadingScreen_;
  double transitionDuration_ = 0;
  tokenry::TokensTheme tokensTheme_;
};

}  // namespace core
