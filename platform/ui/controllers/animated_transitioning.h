#pragma once
// The objects a custom transition is made of: an animator that moves the
// views, an interaction controller that lets the user drive it, and the
// delegate a presented controller names to supply them (held weakly).

#include <memory>

namespace platform::ui::controllers {

class PresentationController;
class TransitionContext;
class ViewController;

class AnimatedTransitioning {
 public:
  virtual ~AnimatedTransitioning() = default;
  // In seconds.
  virtual double transitionDuration(const TransitionContext* context) const = 0;
  // Puts the views in place (adding the shown one to the container view) and
  // calls completeTransition on the context when done, holding the context
  // until then: the context holds the running transition.
  virtual void animateTransition(const std::shared_ptr<TransitionContext>& context) = 0;
  virtual void animationEnded(bool /*completed*/) {}
};

class InteractiveTransitioning {
 public:
  virtual ~InteractiveTransitioning() = default;
  // Starts the animator's transition under the user's control.
  virtual void startInteractiveTransition(const std::shared_ptr<TransitionContext>& context,
                                          AnimatedTransitioning& animator) = 0;
};

// Every answer may be none: the platform's own then applies.
class TransitioningDelegate {
 public:
  virtual ~TransitioningDelegate() = default;
  // Asked for the custom presentation style only.
  virtual std::shared_ptr<PresentationController> presentationController(
      const std::shared_ptr<ViewController>& /*presented*/,
      const std::shared_ptr<ViewController>& /*presenting*/,
      const std::shared_ptr<ViewController>& /*source*/) {
    return nullptr;
  }
  virtual std::shared_ptr<AnimatedTransitioning> animationControllerForPresented(
      const std::shared_ptr<ViewController>& /*presented*/,
      const std::shared_ptr<ViewController>& /*presenting*/,
      const std::shared_ptr<ViewController>& /*source*/) {
    return nullptr;
  }
  virtual std::shared_ptr<AnimatedTransitioning> animationControllerForDismissed(
      const std::shared_ptr<ViewController>& /*dismissed*/) {
    return nullptr;
  }
  // An interaction is kept by whoever drives it (the delegate, say) until it
  // finishes or cancels: the transition does not keep it.
  virtual std::shared_ptr<InteractiveTransitioning> interactionControllerForPresentation(
      const std::shared_ptr<AnimatedTransitioning>& /*animator*/) {
    return nullptr;
  }
  virtual std::shared_ptr<InteractiveTransitioning> interactionControllerForDismissal(
      const std::shared_ptr<AnimatedTransitioning>& /*animator*/) {
    return nullptr;
  }
};

}  // namespace platform::ui::controllers
