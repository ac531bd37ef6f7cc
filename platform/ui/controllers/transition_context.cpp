/*
 * Keeps the state of one transition: the setup given at construction, the interactive progress and
 * how it ended. Ending the interaction only changes flags; the completion callback waits for
 * completeTransition.
 */
#include "platform/ui/controllers/transition_context.h"

#include <algorithm>
#include <cmath>

namespace platform::ui::controllers {

TransitionContext::TransitionContext(Setup setup, std::function<void(bool)> onComplete)
    : setup_(std::move(setup)),
      onComplete_(std::move(onComplete)),
      interactive_(setup_.interactive) {}

std::shared_ptr<ViewController> TransitionContext::viewController(Key key) const {
  return key == Key::from ? setup_.from : setup_.to;
}

std::shared_ptr<View> TransitionContext::view(Key key) const {
  return key == Key::from ? setup_.fromView : setup_.toView;
}

Rect TransitionContext::initialFrame(const ViewController& controller) const {
  const auto found = setup_.initialFrames.find(&controller);
  return found == setup_.initialFrames.end() ? Rect{} : found->second;
}

Rect TransitionContext::finalFrame(const ViewController& controller) const {
  const auto found = setup_.finalFrames.find(&controller);
  return found == setup_.finalFrames.end() ? Rect{} : found->second;
}

void TransitionContext::updateInteractiveTransition(double percent) {
  // NaN is turned away because std::clamp would pass it through. Otherwise 1.4 is stored as 1.
  if (!interactive_ || completed_ || std::isnan(percent)) return;
  percent_ = std::clamp(percent, 0.0, 1.0);
}

void TransitionContext::finishInteractiveTransition() {
  interactive_ = false;
}

void TransitionContext::cancelInteractiveTransition() {
  // Once finished, an interaction can no longer become cancelled.
  if (!interactive_) return;
  interactive_ = false;
  cancelled_ = true;
}

void TransitionContext::completeTransition(bool didComplete) {
  if (completed_) return;
  // Set before the callback runs, so a nested call returns at once.
  completed_ = true;
  // Released before it runs: it holds what the transition moves.
  auto onComplete = std::move(onComplete_);
  // A moved-from std::function has an unspecified state, so it is emptied explicitly.
  onComplete_ = nullptr;
  if (onComplete) onComplete(didComplete);
}

}  // namespace platform::ui::controllers
