/*
 * Keeps a stack of child controllers and moves the container from one top controller to the next.
 * A change of top goes through a single routine that builds a transition plan, and a `finished`
 * callback passed to it closes the parent and child hooks at the end. Pushes and pops edit the
 * stack before the transition, whereas a swipe back edits it only once completed, so cancelling
 * leaves it as it was. A weak pointer to the running context keeps changes from overlapping. Until
 * the first appearance no transition runs and the callbacks fire at once.
 */
#include "platform/ui/controllers/navigation_controller.h"

#include <algorithm>

#include "platform/ui/controllers/internal/transition.h"
#include "platform/ui/controllers/percent_driven_interactive_transition.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/controllers/warning.h"

namespace platform::ui::controllers {
namespace {

bool contains(const std::vector<std::shared_ptr<ViewController>>& list,
              const std::shared_ptr<ViewController>& controller) {
  return std::find(list.begin(), list.end(), controller) != list.end();
}

}  // namespace

NavigationController::NavigationController() : bar_(std::make_shared<NavigationBar>()) {}

NavigationController::~NavigationController() = default;

std::shared_ptr<ViewController> NavigationController::topViewController() const {
  return stack_.empty() ? nullptr : stack_.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
  if (const auto& presented = presentedViewController()) return presented;
  return topViewController();
}

bool NavigationController::readyForChange() {
  auto running = running_.lock();
  if (!running) return true;
  if (running->isInteractive()) {
    logWarning("A navigation stack change while the user swipes back is refused.");
    return false;
  }
  // An ordinary transition is finished early so that the next change starts from a settled
  // hierarchy. The argument keeps its outcome: one already marked cancelled completes with false.
  running->completeTransition(!running->transitionWasCancelled());
  return true;
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller,
                                              bool animated) {
  if (!controller) return;
  // This is tested before readyForChange, so a refused push does not cut short a transition that
  // is still running.
  if (contains(stack_, controller) || controller->parent() ||
      controller->presentingViewController()) {
    logWarning(
        "Pushing a controller that is already in a navigation stack or has a parent is refused.");
    return;
  }
  if (!readyForChange()) return;
  auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
  // Read before the stack grows, since afterwards the top would be the new controller itself.
  auto from = topViewController();
  addChild(controller);
  stack_.push_back(controller);
  show(from, controller, Direction::forward, animated, nullptr,
       [self, controller](bool /*completed*/) { controller->didMove(self); });
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
  // The root is never popped. The size is tested first, so a pop at the root leaves a running
  // transition alone.
  if (stack_.size() <= 1 || !readyForChange()) return nullptr;
  auto popped = stack_.back();
  stack_.pop_back();
  popped->willMove(nullptr);
  // The controller is already off the stack but stays a child until its view has finished sliding
  // out. The hook after this call does not wait for that end, unlike in the swipe.
  show(popped, stack_.back(), Direction::back, animated, nullptr,
       [popped](bool /*completed*/) { popped->removeFromParent(); });
  didPop(popped);
  return popped;
}

void NavigationController::setViewControllers(
    std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
  std::vector<std::shared_ptr<ViewController>> list;
  for (auto& controller : controllers) {
    // Nulls are dropped and the first of several equal entries is kept: A, B, A becomes A, B,
    // which makes B the top.
    if (controller && !contains(list, controller)) list.push_back(std::move(controller));
  }
  if (!readyForChange()) return;
  auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
  const auto old = stack_;
  auto oldTop = topViewController();
  auto newTop = list.empty() ? nullptr : list.back();
  // Leaving controllers below the top go at once, while the old top keeps its parent until the
  // transition ends. Going from A, B, C to A, D removes B here and C in `finished`.
  for (const auto& controller : old) {
    if (contains(list, controller) || controller == oldTop) continue;
    controller->willMove(nullptr);
    if (controller->isViewLoaded()) controller->view()->removeFromSuperview();
    controller->removeFromParent();
  }
  std::vector<std::shared_ptr<ViewController>> added;
  for (const auto& controller : list) {
    if (contains(old, controller)) continue;
    addChild(controller);
    added.push_back(controller);
  }
  stack_ = list;
  const bool oldTopLeaves = oldTop && !contains(list, oldTop);
  if (oldTopLeaves) oldTop->willMove(nullptr);
  auto finished = [self, added, oldTop, oldTopLeaves](bool /*completed*/) {
    if (oldTopLeaves) oldTop->removeFromParent();
    for (const auto& controller : added) controller->didMove(self);
  };
  // With the same top, or none before and after, nothing moves on screen, so the hooks run without
  // a transition.
  if (newTop == oldTop) {
    finished(true);
    return;
  }
  // A new top that was already in the old stack counts as going back: A, B, C to A slides back, A,
  // B to A, D slides forward.
  const auto direction = newTop && contains(old, newTop) ? Direction::back : Direction::forward;
  show(oldTop, newTop, direction, animated, nullptr, std::move(finished));
}

std::shared_ptr<PercentDrivenInteractiveTransition> NavigationController::beginInteractivePop() {
  // A running transition makes this return null instead of being finished early. Before
  // installation it must refuse too, because `show` would report completion immediately and pop
  // without a swipe.
  if (stack_.size() <= 1 || !installed_ || !running_.expired()) return nullptr;
  auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
  auto popped = stack_.back();
  auto interaction = std::make_shared<PercentDrivenInteractiveTransition>();
  show(popped, stack_[stack_.size() - 2], Direction::back, true, interaction,
       [self, popped](bool completed) {
         if (!completed) return;
         // Removes by identity, as the stack was left untouched during the swipe. The leaving hook
         // also waits until here, so a cancelled swipe has nothing to undo.
         std::erase(self->stack_, popped);
         popped->willMove(nullptr);
         popped->removeFromParent();
         self->didPop(popped);
       });
  return interaction;
}

void NavigationController::prepareForAppearance() {
  if (installed_) return;
  // Must be set before the call below, which otherwise returns early without putting the top in
  // place.
  installed_ = true;
  if (auto top = topViewController())
    show(nullptr, top, Direction::forward, false, nullptr, [](bool) {});
}

void NavigationController::show(const std::shared_ptr<ViewController>& from,
                                const std::shared_ptr<ViewController>& to, Direction direction,
                                bool animated,
                                std::shared_ptr<PercentDrivenInteractiveTransition> interaction,
                                std::function<void(bool completed)> finished) {
  if (!installed_) {
    // Nothing is on screen yet: the top is put in place when this appears.
    finished(true);
    return;
  }
  auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
  const auto& container = view();
  const Rect area = container->bounds();
  auto toView = to ? to->view() : nullptr;
  std::shared_ptr<View> fromView;
  // The old view takes part only if it sits directly in this container, so the end step cannot
  // pull it out of some other superview.
  if (from && from != to && from->isViewLoaded() && from->view()->superview() == container)
    fromView = from->view();
  if (toView) toView->pinToSuperviewEdges();
  keepContentClearOfBar();

  detail::TransitionPlan plan;
  plan.setup.containerView = container;
  plan.setup.from = from;
  plan.setup.to = to;
  plan.setup.fromView = fromView;
  plan.setup.toView = toView;
  if (to) plan.setup.finalFrames[to.get()] = area;
  if (from) plan.setup.initialFrames[from.get()] = area;
  plan.setup.animated = animated;
  plan.animator = std::make_shared<detail::SlideAnimator>(
      direction == Direction::forward ? detail::SlideAnimator::Direction::forward
                                      : detail::SlideAnimator::Direction::back,
      animated);
  plan.interaction = std::move(interaction);
  plan.participants = {self};
  // Captured once so that the begin and end steps agree, and each appearance begun is also ended
  // even if the container's own state changes in between.
  const bool shown = appearance() == Appearance::appeared || appearance() == Appearance::appearing;
  plan.begin = [self, from, to, animated, shown] {
    if (auto delegate = self->delegate(); delegate && to) delegate->willShow(*self, *to, animated);
    if (!shown) return;
    if (to) to->beginAppearanceTransition(true, animated);
    if (from && from != to) from->beginAppearanceTransition(false, animated);
  };
  plan.end = [from, to, fromView, toView, area, shown,
              finished = std::move(finished)](bool completed) {
    // Appearance first: views that leave the window meanwhile are then
    // already on their way out.
    if (!completed && shown) {
      // A cancelled swipe from B to A turns both around: A, which was appearing, now disappears,
      // and B appears again, before both are ended below.
      if (to) to->beginAppearanceTransition(false, false);
      if (from) from->beginAppearanceTransition(true, false);
    }
    if (completed) {
      if (fromView) fromView->removeFromSuperview();
    } else {
      if (toView) toView->removeFromSuperview();
      // The animation may have moved the old view, so it is put back over the full area.
      if (fromView) fromView->setFrame(area);
    }
    if (shown) {
      if (to) to->endAppearanceTransition();
      if (from && from != to) from->endAppearanceTransition();
    }
    finished(completed);
  };
  plan.after = [self, to, animated](bool completed) {
    // Cleared before the delegate is told, so that a push made from didShow does not find this
    // transition still running.
    self->running_.reset();
    if (auto delegate = self->delegate(); delegate && to && completed)
      delegate->didShow(*self, *to, animated);
  };
  auto coordinator = detail::Transition::run(std::move(plan));
  // A transition that completed inside `run` has already cleared `running_`; storing its context
  // now would mark a finished one as running.
  if (auto context = detail::Transition::context(*coordinator); context && !context->isComplete())
    running_ = context;
}

// The shown controllers lay their content out below the bar while it shows.
void NavigationController::keepContentClearOfBar() {
  if (!isViewLoaded()) return;
  view()->setSubviewSafeAreaInsets({barHidden_ ? 0 : NavigationBar::kHeight, 0, 0, 0});
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
  barHidden_ = hidden;
  // The insets change at once even when the bar itself is hidden or shown inside an animation.
  keepContentClearOfBar();
  if (!animated) {
    bar_->setHidden(hidden);
    return;
  }
  auto bar = bar_;
  animate({.duration = kBarAnimationDuration}, [bar, hidden] { bar->setHidden(hidden); });
}

}  // namespace platform::ui::controllers
