#include "platform/ui/controllers/transition_coordinator.h"

namespace platform::ui::controllers {

bool TransitionCoordinator::animateAlongsideTransition(Handler animation, Handler completion) {
  if (over_) return false;
  if (animation) {
    if (started_ && !context_->isComplete()) {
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
  auto animations = std::move(animations_);
  animations_.clear();
  for (const auto& animation : animations) animation(*this);
}

void TransitionCoordinator::runCompletions() {
  // By index: a completion may add another, which runs too.
  for (std::size_t i = 0; i < completions_.size(); ++i) {
    auto completion = completions_[i];
    completion(*this);
  }
  completions_.clear();
  over_ = true;
}

}  // namespace platform::ui::controllers
