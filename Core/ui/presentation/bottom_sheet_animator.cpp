/*
 * Slides the sheet's view between its final frame and a place one sheet height lower. Presenting
 * puts the view in its start position, adds it to the container and springs it up, while
 * dismissing moves it down from wherever it is. Both directions end by reporting to the transition
 * context, also when a needed view is absent.
 */
#include "Core/ui/presentation/bottom_sheet_animator.h"

#include "platform/ui/controllers/transition_context.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/controllers/view_controller.h"

namespace core {

namespace controllers = platform::ui::controllers;
using Key = controllers::TransitionContext::Key;

double BottomSheetAnimator::transitionDuration(const controllers::TransitionContext*) const {
  return duration;
}

void BottomSheetAnimator::animateTransition(
    const std::shared_ptr<controllers::TransitionContext>& context) {
  // Holds the context until the animation ends and asks only then whether the transition was
  // cancelled.
  auto complete = [context] { context->completeTransition(!context->transitionWasCancelled()); };
  if (isPresenting) {
    auto view = context->view(Key::to);
    auto controller = context->viewController(Key::to);
    if (!view || !controller) {
      context->completeTransition(false);
      return;
    }
    const auto finalFrame = context->finalFrame(*controller);
    auto below = finalFrame;
    // A final frame at y 500 with height 300 starts at y 800. It is set before animating, so that
    // the slide begins there.
    below.y += finalFrame.height;
    view->setFrame(below);
    if (const auto& container = context->containerView()) container->addSubview(view);
    controllers::animate(
        {.duration = duration,
         .delay = 0,
         .curve = controllers::AnimationCurve::easeOut,
         .spring = controllers::SpringParameters{0.9, 0.5}},
        [&] { view->setFrame(finalFrame); }, complete);
    return;
  }
  auto view = context->view(Key::from);
  if (!view) {
    context->completeTransition(false);
    return;
  }
  // The changes capture locals by reference, so they must run before this method returns.
  controllers::animate(
      {.duration = duration, .delay = 0, .curve = controllers::AnimationCurve::easeIn},
      [&] {
        auto frame = view->frame();
        frame.y += frame.height;
        view->setFrame(frame);
      },
      complete);
}

}  // namespace core
