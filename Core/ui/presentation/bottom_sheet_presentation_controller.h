#pragma once
// Presents a bottom sheet: sizes it to its content (never taller than the
// container), anchors it to the bottom edge, dims what lies behind it, and,
// when the sheet is dismissable, closes it on a tap on the dimmed area or a
// drag down past 30 % of its height (or faster than 500 points a second).
// A user's dismissal is reported once, when the dismissal has ended; a
// dismissal by code, or one that was cancelled, reports nothing. Main thread
// only.

#include <functional>
#include <memory>
#include <optional>

#include "Core/ui/presentation/bottom_sheet_dismiss_method.h"
#include "design-tokens/tokens_theme.h"
#include "platform/ui/controllers/gesture_recognizer.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/view.h"

namespace core {

class BottomSheetPresentationController final
    : public platform::ui::controllers::PresentationController {
 public:
  static constexpr double animationDuration = 0.35;
  // Past this share of the sheet's height, or above this downward speed in
  // points per second, letting go dismisses the sheet.
  static constexpr double dismissalThreshold = 0.3;
  static constexpr double dismissalVelocity = 500;
  // The longest slide out after a drag, in seconds.
  static constexpr double longestDismissal = 0.3;

  BottomSheetPresentationController(
      const std::shared_ptr<platform::ui::controllers::ViewController>& presented,
      const std::shared_ptr<platform::ui::controllers::ViewController>& presenting,
      bool isDismissable, tokenry::TokensTheme tokensTheme,
      std::function<void(BottomSheetDismissMethod)> onDismiss);

  bool isDismissable() const { return isDismissable_; }
  const tokenry::TokensTheme& tokensTheme() const { return tokensTheme_; }
  const std::function<void(BottomSheetDismissMethod)>& onDismiss() const { return onDismiss_; }
  // How the user closed the sheet, until the dismissal ends.
  std::optional<BottomSheetDismissMethod> dismissMethod() const { return dismissMethod_; }
  // The sheet's frame when the current drag began.
  std::optional<platform::ui::Rect> panStartFrame() const { return panStartFrame_; }
  // The backdrop in the overlay colour, made on first use; its alpha runs
  // from 0 (clear) to 1 (the overlay colour at full strength).
  const std::shared_ptr<platform::ui::controllers::View>& dimmingView() const;

  platform::ui::Rect frameOfPresentedViewInContainerView() const override;
  void presentationTransitionWillBegin() override;
  void dismissalTransitionWillBegin() override;
  void dismissalTransitionDidEnd(bool completed) override;
  void containerViewDidLayoutSubviews() override;

  // What the recognisers call: a tap on the dimmed area, and each step of a
  // drag on the sheet.
  void handleTapOutside();
  void handlePan(const platform::ui::controllers::PanGestureRecognizer& recognizer);

 private:
  // Runs `change` alongside the presented controller's transition, or at
  // once without one.
  void alongsideTransition(const std::function<void()>& change);

  bool isDismissable_;
  std::optional<BottomSheetDismissMethod> dismissMethod_;
  std::function<void(BottomSheetDismissMethod)> onDismiss_;
  std::optional<platform::ui::Rect> panStartFrame_;
  tokenry::TokensTheme tokensTheme_;
  mutable std::shared_ptr<platform::ui::controllers::View> dimmingView_;
  std::shared_ptr<platform::ui::controllers::PanGestureRecognizer> pan_;
};

}  // namespace core
