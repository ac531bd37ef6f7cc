#include "platform/ui/controllers/alert_controller.h"

#include "platform/ui/controllers/animated_transitioning.h"
#include "platform/ui/controllers/internal/transition.h"
#include "platform/ui/controllers/transition_context.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_animation.h"

namespace platform::ui::controllers {
namespace {

// The alert fades out where it stands, its dimming with it. The platform's
// slide would move the view off the window first, and the panel, centred in
// what of the view is left on the window, would jump to its top edge.
class FadeOut final : public AnimatedTransitioning {
 public:
  double transitionDuration(const TransitionContext* /*context*/) const override {
    return detail::kTransitionDuration;
  }
  void animateTransition(const std::shared_ptr<TransitionContext>& context) override {
    auto view = context->view(TransitionContext::Key::from);
    if (!view) {
      context->completeTransition(true);
      return;
    }
    animate(
        {.duration = detail::kTransitionDuration}, [&] { view->setAlpha(0); },
        [context, view] {
          context->completeTransition(!context->transitionWasCancelled());
          // Gone from the window by now; shown whole if presented again.
          view->setAlpha(1);
        });
  }
};

class AlertTransitions final : public TransitioningDelegate {
 public:
  std::shared_ptr<AnimatedTransitioning> animationControllerForDismissed(
      const std::shared_ptr<ViewController>& /*dismissed*/) override {
    return std::make_shared<FadeOut>();
  }
};

}  // namespace

AlertController::AlertController(std::optional<std::string> title,
                                 std::optional<std::string> message, Style preferredStyle)
    : title_(std::move(title)),
      message_(std::move(message)),
      preferredStyle_(preferredStyle),
      transitions_(std::make_shared<AlertTransitions>()) {
  // An alert covers its presenter without taking it off screen.
  setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
  setTransitioningDelegate(transitions_);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
  if (action) actions_.push_back(std::move(action));
}

bool AlertController::triggerAction(std::size_t index) {
  if (triggered_ || index >= actions_.size() || isBeingPresented()) return false;
  triggered_ = true;
  auto handler = actions_[index]->handler_;
  dismiss(true, [handler = std::move(handler)] {
    if (handler) handler();
  });
  return true;
}

}  // namespace platform::ui::controllers
