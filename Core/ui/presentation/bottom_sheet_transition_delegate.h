#pragma once
// The transitioning delegate of a bottom sheet: hands every presentation
// controller it makes the sheet's settings, and makes the slide animators.
// It offers no interaction controller: a swipe is the presentation
// controller's own gesture handling, and every dismissal runs as a plain
// animated transition. The sheet's controller keeps it (controllers hold
// their delegate weakly).

#include <functional>
#include <memory>

#include "Core/ui/presentation/bottom_sheet_dismiss_method.h"
#include "design-tokens/tokens_theme.h"
#include "platform/ui/controllers/animated_transitioning.h"
#include "platform/ui/controllers/percent_driven_interactive_transition.h"

namespace core {

class BottomSheetTransitionDelegate final
    : public platform::ui::controllers::TransitioningDelegate {
 public:
  BottomSheetTransitionDelegate(bool isDismissable, tokenry::TokensTheme tokensTheme,
                                std::function<void(BottomSheetDismissMethod)> onDismiss)
      : isDismissable(isDismissable),
        tokensTheme(std::move(tokensTheme)),
        onDismiss(std::move(onDismiss)) {}
  BottomSheetTransitionDelegate() = delete;

  const bool isDismissable;
  const tokenry::TokensTheme tokensTheme;
  // Empty: the sheet's owner is told nothing.
  const std::function<void(BottomSheetDismissMethod)> onDismiss;
  // Always none: nothing assigns one.
  const std::shared_ptr<platform::ui::controllers::PercentDrivenInteractiveTransition>
      interactionController;

  // A new one for every presentation; the source is not used.
  std::shared_ptr<platform::ui::controllers::PresentationController> presentationController(
      const std::shared_ptr<platform::ui::controllers::ViewController>& presented,
      const std::shared_ptr<platform::ui::controllers::ViewController>& presenting,
      const std::shared_ptr<platform::ui::controllers::ViewController>& source) override;
  std::shared_ptr<platform::ui::controllers::AnimatedTransitioning> animationControllerForPresented(
      const std::shared_ptr<platform::ui::controllers::ViewController>& presented,
      const std::shared_ptr<platform::ui::controllers::ViewController>& presenting,
      const std::shared_ptr<platform::ui::controllers::ViewController>& source) override;
  std::shared_ptr<platform::ui::controllers::AnimatedTransitioning> animationControllerForDismissed(
      const std::shared_ptr<platform::ui::controllers::ViewController>& dismissed) override;
  std::shared_ptr<platform::ui::controllers::InteractiveTransitioning>
  interactionControllerForDismissal(
      const std::shared_ptr<platform::ui::controllers::AnimatedTransitioning>& animator) override;
};

}  // namespace core
