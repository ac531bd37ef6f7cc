/*
 * Answers questions about a running transition by asking its context, and falls back to stored or
 * empty results once over_ is set or the context has gone. start() runs the queued animations.
 * runCompletions() records how the transition ended, runs the completions and sets over_ last, so
 * a completion can still reach the container, controllers and views.
 */
#include "platform/ui/controllers/transition_coordinator.h"

namespace platform::ui::controllers {

bool TransitionCoordinator::isInteractive() const {
  const auto context = context_.lock();
  return context && !over_ && context->isInteractive();
}

bool TransitionCoordinator::isCancelled() const {
  const auto context = context_.lock();
  return context && !over_ ? context->transitionWasCancelled() : cancelled_;
}

double TransitionCoordinator::percentComplete() const {
  const auto context = context_.lock();
  return context && !over_ ? context->percentComplete() : percent_;
}

std::shared_ptr<View> TransitionCoordinator::containerView() const {
  const auto context = context_.lock();
  return context && !over_ ? context->containerView() : nullptr;
}

std::shared_ptr<ViewController> TransitionCoordinator::viewController(
    TransitionContext::Key key) const {
  const auto context = context_.lock();
  return context && !over_ ? context->viewController(key) : nullptr;
}

std::shared_ptr<View> TransitionCoordinator::view(TransitionContext::Key key) const {
  const auto context = context_.lock();
  return context && !over_ ? context->view(key) : nullptr;
}

bool TransitionCoordinator::animateAlongsideTransition(Handler animation, Handler completion) {
  if (over_) return false;
  // Once started with the context gone or complete, the animation is dropped, yet the completion
  // is still queued and the call returns true.
  if (animation) {
    const auto context = context_.lock();
    if (started_ && context && !context->isComplete()) {
      animation(*this);
    } else if (!started_) {
      animations_.push_back(std::move(animation));
    }
  }
  if (completion) completions_.push_back(std::move(completion));
  return true;
}

void TransitionCoordinator::start() {
  started_ = true;
  // Taken out of the member first, so an animation that calls back into the coordinator cannot
  // disturb the list being walked.
  auto animations = std::move(animations_);
  animations_.clear();
  for (const auto& animation : animations) animation(*this);
}

void TransitionCoordinator::runCompletions() {
  if (const auto context = context_.lock()) {
    cancelled_ = context->transitionWasCancelled();
    percent_ = context->percentComplete();
  }
  // By index: a completion may add another, which runs too.
  for (std::size_t i = 0; i < completions_.size(); ++i) {
    // Copied, because a completion that adds another may make the vector reallocate and destroy
    // the function while it runs.
    auto completion = completions_[i];
    completion(*this);
  }
  completions_.clear();
  over_ = true;
}

}  // namespace platform::ui::controllers
