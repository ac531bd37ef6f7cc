#pragma once
// An interaction controller driven by a percentage: the user's drag reports
// progress, then finishes or cancels. The animator's animations stand still
// until then; afterwards they end on the application clock in the time that
// is left (finished) or that was done (cancelled).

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
  void release(double fraction);

  std::shared_ptr<TransitionContext> context_;
  std::vector<detail::AnimationHold::Held> held_;
};

}  // namespace platform::ui::controllers
