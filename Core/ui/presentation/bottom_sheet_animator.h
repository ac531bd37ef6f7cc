#pragma once
// Slides a bottom sheet in from below the screen (a spring) and out again
// (ease in), in 0.35 s.

#include <memory>

#include "platform/ui/controllers/animated_transitioning.h"

namespace core {

class BottomSheetAnimator final : public platform::ui::controllers::AnimatedTransitioning {
 public:
  static constexpr double duration = 0.35;

  explicit BottomSheetAnimator(bool isPresenting) : isPresenting(isPresenting) {}
  BottomSheetAnimator() = delete;

  // True for the presentation, false for the dismissal.
  const bool isPresenting;

  double transitionDuration(
      const platform::ui::controllers::TransitionContext* context) const override;
  // A context without the view (or, presenting, the controller) it needs
  // ends as not finished.
  void animateTransition(
      const std::shared_ptr<platform::ui::controllers::TransitionContext>& context) override;
};

}  // namespace core
