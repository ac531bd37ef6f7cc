/*
 * Puts an animator's animations under the user's control. Starting runs the animator inside a
 * hold, which yields the animations and the driver that sets their fraction; updates pass through
 * the context to that driver. Finishing or cancelling first settles the context, then releases the
 * animations onto the application clock. The context pointer marks the running state: it is set at
 * the start and dropped at release, so later calls do nothing.
 */
#include "platform/ui/controllers/percent_driven_interactive_transition.h"

#include <algorithm>
#include <chrono>

#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/transition_context.h"
#include "platform/ui/controllers/view.h"

namespace platform::ui::controllers {

void PercentDrivenInteractiveTransition::startInteractiveTransition(
    const std::shared_ptr<TransitionContext>& context, AnimatedTransitioning& animator) {
  context_ = context;
  // The hold must exist before the animator runs, since the animations started meanwhile are taken
  // from it below.
  detail::AnimationHold hold;
  animator.animateTransition(context);
  held_ = hold.take();
  driver_ = hold.driver();
}

void PercentDrivenInteractiveTransition::update(double percent) {
  if (!context_) return;
  context_->updateInteractiveTransition(percent);
  // Takes the fraction back from the context rather than from the argument, so the animations show
  // the progress the context reports.
  if (driver_) driver_->setFraction(context_->percentComplete());
}

void PercentDrivenInteractiveTransition::finish() {
  if (!context_ || !context_->isInteractive()) return;
  context_->finishInteractiveTransition();
  // The share still to run: finishing at 0.3 leaves 0.7, so a 0.5 s animation needs 0.35 s more.
  // Cancelling at 0.3 runs back in 0.15 s.
  release(1, 1 - context_->percentComplete());
}

void PercentDrivenInteractiveTransition::cancel() {
  if (!context_ || !context_->isInteractive()) return;
  context_->cancelInteractiveTransition();
  release(0, context_->percentComplete());
}

double PercentDrivenInteractiveTransition::percentComplete() const {
  return context_ ? context_->percentComplete() : 0;
}

void PercentDrivenInteractiveTransition::release(double target, double fraction) {
  auto held = std::move(held_);
  held_.clear();
  // Read before the context is let go, because the reference may point into it.
  const auto& container = context_->containerView();
  AnimationPlace place = container ? container->animationPlace() : AnimationPlace();
  context_.reset();
  auto& clock = *Application::shared().clock();
  if (auto driver = std::move(driver_)) {
    std::chrono::nanoseconds longest{0};
    // The driver runs as long as the longest animation, while each end callback below keeps its
    // own time. With 0.2 s and 0.4 s held and a fraction of 0.5, the driver takes 0.2 s and the
    // ends come at 0.1 s and 0.2 s.
    for (const auto& animation : held) longest = std::max(longest, animation.duration);
    driver->release(target, Application::shared().clock(),
                    std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::duration<double, std::nano>(
                            static_cast<double>(longest.count()) * fraction)),
                    std::move(place));
  }
  for (auto& animation : held) {
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double, std::nano>(static_cast<double>(animation.duration.count()) *
                                                 fraction));
    clock.schedule(left, std::move(animation.end));
  }
}

}  // namespace platform::ui::controllers
