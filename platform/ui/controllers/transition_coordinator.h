#pragma once
// A transition while it runs: controllers taking part in one (and their
// children) hand it out, and it is gone when the transition is over. Others
// animate with it and learn when it ends. The running transition owns it,
// and it holds the transition's context weakly: neither it nor the
// controllers that hand it out keep the transition, and with it each other,
// alive (what ends the transition does).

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

  explicit TransitionCoordinator(const std::shared_ptr<TransitionContext>& context, double duration)
      : context_(context), duration_(duration), animated_(context->isAnimated()) {}

  // Once the transition is over: how it ended, and none for its container,
  // controllers and views.
  bool isAnimated() const { return animated_; }
  bool isInteractive() const;
  bool isCancelled() const;
  double percentComplete() const;
  // In seconds.
  double transitionDuration() const { return duration_; }
  std::shared_ptr<View> containerView() const;
  std::shared_ptr<ViewController> viewController(TransitionContext::Key key) const;
  std::shared_ptr<View> view(TransitionContext::Key key) const;

  // The animation runs with the transition's own (at its start, or at once
  // when it has started); the completion runs when the transition ends,
  // before the controllers taking part are free again. Either may be empty.
  // False once the transition is over: nothing runs then.
  bool animateAlongsideTransition(Handler animation, Handler completion);

 private:
  friend class detail::Transition;

  void start();
  void runCompletions();

  std::weak_ptr<TransitionContext> context_;
  double duration_;
  bool animated_;
  // How it ended, kept for when the context is gone.
  bool cancelled_ = false;
  double percent_ = 0;
  bool started_ = false;
  bool over_ = false;
  std::vector<Handler> animations_;
  std::vector<Handler> completions_;
};

}  // namespace platform::ui::controllers
