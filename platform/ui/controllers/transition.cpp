/*
 * Runs a transition from its plan and supplies the animator that slides views in and out.
 * Transition::run builds a context and a coordinator, hands the coordinator to the participants,
 * and then starts either the interaction or the animator. Whichever of them drives it must end by
 * calling completeTransition on the context, since the closing steps hang on that call.
 */
#include "platform/ui/controllers/internal/transition.h"

#include <algorithm>

#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/controllers/view_controller.h"

namespace platform::ui::controllers::detail {
namespace {

// Shared by run and the context's completion callback. The coordinator starts out null because it
// is built from the context, whose callback already needs this record.
struct Running {
  TransitionPlan plan;
  std::shared_ptr<TransitionCoordinator> coordinator;
};

Rect moved(Rect frame, double dx, double dy) {
  return {frame.x + dx, frame.y + dy, frame.width, frame.height};
}

}  // namespace

std::shared_ptr<TransitionCoordinator> Transition::run(TransitionPlan plan) {
  // Must be read before the interaction is moved out below, which leaves the plan's pointer null.
  plan.setup.interactive = plan.interaction != nullptr;
  // Not kept with the transition: the interaction holds the context, and
  // whoever drives it holds the interaction.
  auto interaction = std::move(plan.interaction);
  auto running = std::make_shared<Running>(Running{std::move(plan), nullptr});
  auto context =
      std::make_shared<TransitionContext>(running->plan.setup, [running](bool completed) {
        auto& plan = running->plan;
        if (plan.end) plan.end(completed);
        plan.animator->animationEnded(completed);
        running->coordinator->runCompletions();
        for (const auto& participant : plan.participants) {
          // A completion that has just run may have put the participant into a newer transition,
          // whose coordinator must not be cleared here.
          if (participant->coordinator_.lock() == running->coordinator)
            participant->coordinator_.reset();
        }
        // Comes last, when participants no longer point to this coordinator.
        if (plan.after) plan.after(completed);
      });
  auto coordinator = std::make_shared<TransitionCoordinator>(
      context, running->plan.animator->transitionDuration(context.get()));
  running->coordinator = coordinator;
  // Set before begin and the animator run, so that code called from them can already find the
  // coordinator.
  for (const auto& participant : running->plan.participants)
    participant->coordinator_ = coordinator;

  // Copied: the transition may end (and release the plan) before these return.
  auto begin = running->plan.begin;
  auto animator = running->plan.animator;
  if (begin) begin();
  coordinator->start();
  if (interaction) {
    interaction->startInteractiveTransition(context, *animator);
  } else {
    animator->animateTransition(context);
  }
  // The transition may already be over here: an unanimated slide completes inside
  // animateTransition.
  return coordinator;
}

double SlideAnimator::transitionDuration(const TransitionContext* /*context*/) const {
  return animated_ ? kTransitionDuration : 0;
}

void SlideAnimator::animateTransition(const std::shared_ptr<TransitionContext>& context) {
  const auto& container = context->containerView();
  auto to = context->view(TransitionContext::Key::to);
  auto from = context->view(TransitionContext::Key::from);
  auto toController = context->viewController(TransitionContext::Key::to);
  const Rect toFinal = toController ? context->finalFrame(*toController) : Rect{};
  const Size area = container->bounds().size();

  // In a container 390 wide, going forward starts the new view 390 to the right while the old one
  // ends 130 to the left. Going back mirrors this, with the new view coming from -130.
  Rect toStart = toFinal;
  Rect fromEnd = from ? from->frame() : Rect{};
  switch (direction_) {
    case Direction::up:
      toStart = moved(toFinal, 0, area.height);
      break;
    case Direction::down:
      fromEnd = moved(fromEnd, 0, area.height);
      break;
    case Direction::forward:
      toStart = moved(toFinal, area.width, 0);
      fromEnd = moved(fromEnd, -area.width / 3, 0);
      break;
    case Direction::back:
      toStart = moved(toFinal, -area.width / 3, 0);
      fromEnd = moved(fromEnd, area.width, 0);
      break;
  }
  // A dismissal leaves the presenter's view where it is.
  if (direction_ == Direction::down) to = nullptr;
  if (to) {
    // Below the view being left when going back, on top otherwise.
    const auto& below = container->subviews();
    const auto at = std::find(below.begin(), below.end(), from);
    if (direction_ == Direction::back && at != below.end()) {
      // Inserting at the index of the view being left pushes that view up by one, so the new one
      // lies directly beneath it.
      container->insertSubview(to, static_cast<std::size_t>(at - below.begin()));
    } else {
      container->addSubview(to);
    }
  }
  if (!animated_) {
    if (to) to->setFrame(toFinal);
    // Completes before returning, so the closing steps run inside this call.
    context->completeTransition(true);
    return;
  }
  if (to) to->setFrame(toStart);
  // The changes capture locals by reference and so rely on animate running them before it returns.
  // The completion runs later and therefore holds its own reference to the context.
  animate(
      {.duration = kTransitionDuration},
      [&] {
        if (to) to->setFrame(toFinal);
        if (from && direction_ != Direction::up) from->setFrame(fromEnd);
      },
      [context] { context->completeTransition(!context->transitionWasCancelled()); });
}

}  // namespace platform::ui::controllers::detail
