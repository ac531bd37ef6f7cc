#pragma once
// Runs one transition (a presentation, a dismissal, a push, a pop) for the
// controllers: makes its context and coordinator, tells the controllers
// taking part, starts the animator (under the interaction controller, when
// there is one) and, when the animator completes it, ends it in a fixed order
// (what completes it holds the context, which holds the transition; the
// controllers and the coordinator do not):
//   1. `end`: the hierarchy and the controllers' hooks;
//   2. the animator's animationEnded;
//   3. the coordinator's completions;
//   4. the controllers let go of the coordinator;
//   5. `after`: the controllers are free again; completions are queued.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/controllers/animated_transitioning.h"
#include "platform/ui/controllers/transition_context.h"
#include "platform/ui/controllers/transition_coordinator.h"

namespace platform::ui::controllers::detail {

// The platform's own transitions take this long when animated, in seconds.
inline constexpr double kTransitionDuration = 0.35;

struct TransitionPlan {
  TransitionContext::Setup setup;
  std::shared_ptr<AnimatedTransitioning> animator;
  std::shared_ptr<InteractiveTransitioning> interaction;
  // They hand out the coordinator while the transition runs.
  std::vector<std::shared_ptr<ViewController>> participants;
  // After the coordinator is in place, before the animator starts.
  std::function<void()> begin;
  std::function<void(bool completed)> end;
  std::function<void(bool completed)> after;
};

class Transition {
 public:
  static std::shared_ptr<TransitionCoordinator> run(TransitionPlan plan);
  // None once the transition is over and nothing holds its context.
  static std::shared_ptr<TransitionContext> context(const TransitionCoordinator& coordinator) {
    return coordinator.context_.lock();
  }
};

// The platform's own animation: the shown view slides up from the bottom
// (presentations) or in from the trailing edge (pushes); the dismissed one
// slides down, the popped one out to the trailing edge. Not animated, the
// views take their places at once and the transition completes at once.
class SlideAnimator final : public AnimatedTransitioning {
 public:
  enum class Direction { up, down, forward, back };

  SlideAnimator(Direction direction, bool animated) : direction_(direction), animated_(animated) {}
  double transitionDuration(const TransitionContext* context) const override;
  void animateTransition(const std::shared_ptr<TransitionContext>& context) override;

 private:
  Direction direction_;
  bool animated_;
};

}  // namespace platform::ui::controllers::detail
