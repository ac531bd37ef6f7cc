#pragma once
// An interaction controller driven by a percentage: the user's drag reports
// progress, then finishes or cancels. The animator's animations show the
// values at that progress until then; afterwards they run on the application
// clock to the end in the time that is left (finished) or back in the time
// that was done (cancelled).

#include <memory>
#include <vector>

#include "platform/ui/controllers/animated_transitioning.h"
#include "platform/ui/controllers/view_animation.h"

namespace platform::ui::controllers {

class PercentDrivenInteractiveTransition : public InteractiveTransitioning {
 public:
  void startInteractiveTransition(const std::shared_ptr<TransitionContext>& context,
                                  AnimatedTransitioning& animator) override;

  // Each does nothing before the start or after the end.
  void update(double percent);
  void finish();
  void cancel();
  double percentComplete() const;

 private:
  // Runs the held animations to `target` (1: the end, 0: the start) in
  // `fraction` of their durations.
  void release(double target, double fraction);

  std::shared_ptr<TransitionContext> context_;
  std::vector<detail::AnimationHold::Held> held_;
  std::shared_ptr<AnimationDriver> driver_;
};

}  // namespace platform::ui::controllers
