#pragma once
// A bottom sheet ready to present: hosts a `BottomSheet` of the content
// (with a drag handle when the user may dismiss it) and presents itself with
// the custom style through its own transitioning delegate, which it keeps
// for its whole life. Presenting it is all a caller does. Make it with
// std::make_shared.

#include <functional>
#include <memory>

#include "Core/ui/presentation/bottom_sheet_dismiss_method.h"
#include "Core/ui/presentation/bottom_sheet_transition_delegate.h"
#include "design-tokens/tokens_theme.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/view.h"

namespace core {

class BottomSheetViewController : public platform::ui::controllers::ViewController {
 public:
  // `onDismiss` hears how the user closed the sheet; a sheet that is not
  // dismissable closes only by code and never calls it.
  BottomSheetViewController(platform::ui::View content, bool isDismissable,
                            tokenry::TokensTheme tokensTheme,
                            std::function<void(BottomSheetDismissMethod)> onDismiss);
  BottomSheetViewController() = delete;

  // The platform holds a transitioning delegate weakly.
  const std::shared_ptr<BottomSheetTransitionDelegate> transitionDelegateHolder;
  const std::shared_ptr<platform::ui::controllers::HostingController> hostingController;

  bool shouldAutorotate() const override { return false; }
  platform::ui::controllers::InterfaceOrientationMask supportedInterfaceOrientations()
      const override {
    return platform::ui::controllers::InterfaceOrientationMask::portrait();
  }

 protected:
  void viewDidLoad() override;
};

}  // namespace core
