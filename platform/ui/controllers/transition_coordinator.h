#pragma once
// A transition while it runs: controllers taking part in one (and their
// children) hand it out, and it is gone when the transition is over. Others
// animate with it and learn when it ends.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/controllers/transition_context.h"

namespace platform::ui::controllers {

namespace detail {
class Transition;
}

class TransitionCoordinator {
 public:
  using Handler = std::function<void(const TransitionCoordinator&)>;

  explicit TransitionCoordinator(std::shared_ptr<TransitionContext> context, double duration)
      : context_(std::move(context)), duration_(duration) {}

  bool isAnimated() const { return context_->isAnimated(); }
  bool isInteractive() const { return context_->isInteractive(); }
  bool isCancelled() const { return context_->transitionWasCancelled(); }
  double percentComplete() const { return context_->percentComplete(); }
  // In seconds.
  double transitionDuration() const { return duration_; }
  const std::shared_ptr<View>& containerView() const { return context_->containerView(); }
  std::shared_ptr<ViewController> viewController(TransitionContext::Key key) const {
    return context_->viewController(key);
  }
  std::shared_ptr<View> view(TransitionContext::Key key) const { return context_->view(key); }

  // The animation runs with the transition's own (at its start, or at once
  // when it has started); the completion runs when the transition ends,
  // before the controllers taking part are free again. Either may be empty.
  // False once the transition is over: nothing runs then.
  bool animateAlongsideTransition(Handler animation, Handler completion);

 private:
  friend class detail::Transition;

  void start();
  void runCompletions();

  std::shared_ptr<TransitionContext> context_;
  double duration_;
  bool started_ = false;
  bool over_ = false;
  std::vector<Handler> animations_;
  std::vector<Handler> completions_;
};

}  // namespace platform::ui::controllers
