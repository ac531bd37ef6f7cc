#pragma once
// What an animator of a transition works with: the container view in which
// the transition happens, the controllers and views it moves, their frames,
// and the call that ends it. Main thread only.

#include <functional>
#include <map>
#include <memory>

#include "platform/ui/geometry.h"

namespace platform::ui::controllers {

class View;
class ViewController;

class TransitionContext {
 public:
  // The controller being left and the one being shown.
  enum class Key { from, to };

  struct Setup {
    std::shared_ptr<View> containerView;
    std::shared_ptr<ViewController> from;
    std::shared_ptr<ViewController> to;
    // Absent where the transition does not move the view (the presenter's
    // view during a presentation that keeps it on screen).
    std::shared_ptr<View> fromView;
    std::shared_ptr<View> toView;
    std::map<const ViewController*, Rect> initialFrames;
    std::map<const ViewController*, Rect> finalFrames;
    bool animated = true;
    bool interactive = false;
  };

  explicit TransitionContext(Setup setup, std::function<void(bool)> onComplete);
  TransitionContext(const TransitionContext&) = delete;
  TransitionContext& operator=(const TransitionContext&) = delete;

  const std::shared_ptr<View>& containerView() const { return setup_.containerView; }
  std::shared_ptr<ViewController> viewController(Key key) const;
  std::shared_ptr<View> view(Key key) const;
  // Zero for a controller the transition does not place.
  Rect initialFrame(const ViewController& controller) const;
  Rect finalFrame(const ViewController& controller) const;

  bool isAnimated() const { return setup_.animated; }
  bool isInteractive() const { return interactive_; }
  bool transitionWasCancelled() const { return cancelled_; }
  double percentComplete() const { return percent_; }
  bool isComplete() const { return completed_; }

  // The interaction controller reports the user's progress (clamped to
  // 0...1) and how the interaction ended; an ended interaction stays ended.
  void updateInteractiveTransition(double percent);
  void finishInteractiveTransition();
  void cancelInteractiveTransition();

  // Ends the transition: the animator calls it when its animations are done,
  // with false when it was cancelled. Only the first call counts.
  void completeTransition(bool didComplete);

 private:
  Setup setup_;
  std::function<void(bool)> onComplete_;
  bool interactive_;
  bool cancelled_ = false;
  bool completed_ = false;
  double percent_ = 0;
};

}  // namespace platform::ui::controllers
