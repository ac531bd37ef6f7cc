/*
 * Carries a controller through loading its view, appearing and disappearing, containment,
 * presentation and trait changes. present() and endPresentation() both have presentationPlan()
 * build the common part of a plan, add their frames and handlers, and hand it to
 * detail::Transition::run(). From then on transitioning_ marks both controllers busy until the
 * plan's after handler clears it. unlinkPresented() undoes the links made by present(), after a
 * cancelled presentation, a completed dismissal or a tear-down. Much of this calls
 * shared_from_this(), so a controller must be owned by a shared_ptr before use.
 */
#include "platform/ui/controllers/view_controller.h"

#include <string>

#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/animated_transitioning.h"
#include "platform/ui/controllers/internal/transition.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/warning.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/view.h"

namespace platform::ui::controllers {
namespace {

// The completion runs from the main queue, after the code that ended the work has returned. An
// empty one is dropped.
void runLater(std::function<void()> completion) {
  if (completion) mainQueue()->async(std::move(completion));
}

std::string nameOf(const ViewController& controller) {
  return ui::detail::readableTypeName(typeid(controller));
}

Rect screenRect() {
  const auto size = Screen::main()->bounds();
  return {0, 0, size.width, size.height};
}

// The view a controller makes for itself fills what holds it.
std::shared_ptr<View> defaultView() {
  auto view = std::make_shared<View>(screenRect());
  view->setAutoresizingMask(AutoresizingMask::flexibleSize());
  return view;
}

}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() = default;

const std::shared_ptr<View>& ViewController::view() {
  // The view is in place before viewDidLoad(), so asking for view() inside that hook returns it
  // instead of loading again. A loadView() that sets nothing gets the default view.
  if (!view_) {
    loadView();
    if (!view_) setView(defaultView());
    // Gives updateTraits() a former value to compare with later.
    traits_ = traitCollection();
    viewDidLoad();
  }
  return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
  // The old view must lose its link, or its layout and window changes would still call this
  // controller. Setting null stops after that, and the next view() loads afresh.
  if (view_) view_->controller_.reset();
  view_ = std::move(view);
  if (!view_) return;
  view_->controller_ = weak_from_this();
  // The insets may have been set before there was a view to take them.
  view_->additionalSafeAreaInsets_ = additionalSafeAreaInsets_;
}

void ViewController::loadView() {
  setView(defaultView());
}

// Appearance.

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
  // Held because a hook may release the last other reference.
  auto keep = shared_from_this();
  if (appearing) {
    // Repeated calls in the same direction do nothing, but an appearance under way can be turned
    // round: begin with false moves appearing to disappearing. The end handlers of cancelled
    // transitions rely on this.
    if (appearance_ == Appearance::appearing || appearance_ == Appearance::appeared) return;
    // Loads the view while the state is still disappeared, so viewDidLoad() comes before
    // viewWillAppear().
    view();
    prepareForAppearance();
    appearance_ = Appearance::appearing;
    appearanceAnimated_ = animated;
    viewWillAppear(animated);
  } else {
    if (appearance_ == Appearance::disappearing || appearance_ == Appearance::disappeared) return;
    appearance_ = Appearance::disappearing;
    appearanceAnimated_ = animated;
    viewWillDisappear(animated);
  }
  // Children follow after the parent's own hook; those already in the wanted state return at once.
  for (const auto& child : childrenForAppearance())
    child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
  auto keep = shared_from_this();
  if (appearance_ == Appearance::appearing) {
    // Set before the hook, so a child view placed in the window by viewDidAppear() finds a shown
    // parent and appears in full. The loop below then leaves that child alone.
    appearance_ = Appearance::appeared;
    viewDidAppear(appearanceAnimated_);
  } else if (appearance_ == Appearance::disappearing) {
    appearance_ = Appearance::disappeared;
    viewDidDisappear(appearanceAnimated_);
  } else {
    return;
  }
  for (const auto& child : childrenForAppearance()) child->endAppearanceTransition();
}

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearance() const {
  std::vector<std::shared_ptr<ViewController>> shown;
  if (!view_) return shown;
  for (const auto& child : children_) {
    // Reads view_ rather than view(), so a child whose view is not loaded is passed over without
    // loading it.
    if (child->view_ && child->view_->isDescendant(*view_)) shown.push_back(child);
  }
  return shown;
}

void ViewController::viewDidMoveToWindow() {
  auto keep = shared_from_this();
  if (view_ && view_->window()) {
    // A transition or the parent has already taken care of the appearance. A shown parent, for
    // instance, takes its children along before their views hear of the window.
    if (appearance_ != Appearance::disappeared) return;
    if (auto parent = this->parent()) {
      // A child placed in a shown parent appears with it; one placed while
      // the parent appears ends when the parent does.
      if (parent->appearance_ == Appearance::appeared) {
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
      } else if (parent->appearance_ == Appearance::appearing) {
        // Begun but not ended: the parent's endAppearanceTransition() reaches this child too.
        beginAppearanceTransition(true, false);
      }
    } else if (phase_ == Phase::none && !presenting_.lock()) {
      // The root of a window; presented controllers appear with their transitions.
      beginAppearanceTransition(true, false);
      endAppearanceTransition();
    }
  } else if (appearance_ == Appearance::appeared || appearance_ == Appearance::appearing) {
    // The view left its window without a transition, so both steps run at once. A controller
    // already disappearing is left to whatever began that.
    beginAppearanceTransition(false, false);
    endAppearanceTransition();
  }
}

// Containment.

void ViewController::addChild(std::shared_ptr<ViewController> child) {
  // Nothing happens for null, for the controller itself or for a child it already has. The walk
  // below also refuses ancestors, since parents own their children and a loop would keep them all
  // alive.
  if (!child || child.get() == this || child->parent().get() == this) return;
  for (auto ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
    if (ancestor == child) return;
  }
  // Leaves the old parent first, so a child is listed under one parent at a time.
  if (child->parent()) child->removeFromParent();
  auto self = shared_from_this();
  child->willMove(self);
  children_.push_back(child);
  child->parent_ = self;
  // Comes after parent_ is set, because an inherited style is looked up through it.
  child->updateTraits();
}

void ViewController::removeFromParent() {
  auto parent = parent_.lock();
  if (!parent) return;
  // The parent's list may hold the last reference, and didMove() still has to run after the erase.
  auto keep = shared_from_this();
  std::erase(parent->children_, keep);
  parent_.reset();
  didMove(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
  // Starts at the parent, so a navigation controller does not find itself, and the nearest one
  // wins.
  for (auto ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
    if (auto navigation = std::dynamic_pointer_cast<NavigationController>(ancestor))
      return navigation;
  }
  return nullptr;
}

NavigationItem& ViewController::navigationItem() {
  if (!navigationItem_) navigationItem_ = std::make_unique<NavigationItem>();
  return *navigationItem_;
}

// Presentation.

bool ViewController::refusesPresentation(const ViewController& controller) const {
  // Stays empty when the presentation may go ahead. This controller must present nothing and be
  // idle; the other must have no presenter and no parent, and be idle as well.
  std::string refusal;
  if (&controller == this) {
    refusal = "which is the controller itself";
  } else if (presented_) {
    refusal = "which is already presenting " + nameOf(*presented_);
  } else if (transitioning_) {
    refusal = "while a presentation or dismissal is in progress";
  } else if (controller.presenting_.lock() || controller.parent() || controller.transitioning_) {
    refusal = "which is already presented or is the child of another controller";
  }
  if (refusal.empty()) return false;
  logWarning("Attempt to present " + nameOf(controller) + " on " + nameOf(*this) + " " + refusal +
             "; the presentation is refused.");
  return true;
}

bool ViewController::present(std::shared_ptr<ViewController> controller, bool animated,
                             std::function<void()> completion) {
  if (!controller) return false;
  // A screen on its way out does not stand in the way of the next one: its
  // slide ends at once. One the user still drives may yet stay, and is not.
  if (const auto leaving = presented_; leaving && leaving->isBeingDismissed())
    leaving->finishTransition();
  // Checked after the step above, which may have freed this controller for a new presentation. A
  // refusal returns false and drops the completion.
  if (refusesPresentation(*controller)) return false;
  auto self = shared_from_this();
  const auto style = controller->style_ == ModalPresentationStyle::automatic
                         ? ModalPresentationStyle::pageSheet
                         : controller->style_;
  auto delegate = controller->transitioningDelegate();
  std::shared_ptr<PresentationController> presentation;
  if (style == ModalPresentationStyle::custom && delegate)
    presentation = delegate->presentationController(controller, self, self);
  // Also the fallback for a custom style without a delegate, or whose delegate returns nothing.
  if (!presentation) presentation = std::make_shared<PresentationController>(controller, self);
  presentation->style_ = style;

  // Linked before updateTraits(), because a presented controller may inherit its style through its
  // presenter.
  presented_ = controller;
  controller->presenting_ = self;
  controller->presentationController_ = presentation;
  controller->updateTraits();
  presentation->makeContainer(view_);
  presentation->containerView()->layoutIfNeeded();
  // The platform's own styles keep the presented view on the container's
  // bounds as the window's size changes; custom ones place it themselves.
  if (style != ModalPresentationStyle::custom)
    controller->view()->setAutoresizingMask(AutoresizingMask::flexibleSize());
  // Decides whether the presenter's view takes part. If not, the presenter gets no appearance
  // calls, since it stays visible.
  const bool covers = presentation->shouldRemovePresentersView();

  auto plan = presentationPlan(controller, true, animated, std::move(completion));
  plan.setup.from = self;
  plan.setup.to = controller;
  plan.setup.fromView = covers ? view_ : nullptr;
  plan.setup.toView = presentation->presentedView();
  plan.setup.finalFrames[controller.get()] = presentation->frameOfPresentedViewInContainerView();
  // The handlers hold both controllers and the presentation strongly, so these live as long as the
  // plan does.
  plan.begin = [self, controller, presentation, animated, covers] {
    presentation->presentationTransitionWillBegin();
    controller->beginAppearanceTransition(true, animated);
    if (covers) self->beginAppearanceTransition(false, animated);
  };
  plan.end = [self, controller, presentation](bool completed) {
    // Turns the appearance round before it is ended: the controller goes from appearing to
    // disappearing, and the end below makes it disappeared. The presenter is turned back only if
    // it had begun to disappear.
    if (!completed) {
      controller->beginAppearanceTransition(false, false);
      if (self->appearance_ == Appearance::disappearing)
        self->beginAppearanceTransition(true, false);
    }
    controller->endAppearanceTransition();
    // Does nothing for a presenter that was not covered, as it is in neither of the moving states.
    self->endAppearanceTransition();
    presentation->presentationTransitionDidEnd(completed);
    // Comes last, so the presentation's hook still finds the links in place.
    if (!completed) self->unlinkPresented();
  };
  detail::Transition::run(std::move(plan));
  return true;
}

void ViewController::dismiss(bool animated, std::function<void()> completion) {
  auto self = shared_from_this();
  // What this controller presents goes first. If A presents B and B presents C, dismiss() on B
  // closes C and leaves B; called on C it closes C through B. With nothing to dismiss, the
  // completion still runs.
  if (presented_) {
    endPresentation(animated, std::move(completion));
  } else if (auto presenter = presenting_.lock()) {
    presenter->endPresentation(animated, std::move(completion));
  } else {
    runLater(std::move(completion));
  }
}

// Unlike dismiss(), leaves this controller's own presentation alone.
void ViewController::dismissPresented(std::function<void()> completion) {
  if (presented_) {
    endPresentation(false, std::move(completion));
  } else {
    runLater(std::move(completion));
  }
}

void ViewController::dismissFromPresenter(bool animated) {
  // Ends this controller's own presentation even while it presents another, which
  // endPresentation() takes down first.
  if (auto presenter = presenting_.lock()) presenter->endPresentation(animated, {});
}

void ViewController::endPresentation(bool animated, std::function<void()> completion) {
  auto self = shared_from_this();
  // Callers make sure that something is presented; the pointer is used without a check.
  auto controller = presented_;
  // What the leaving screen presents goes at once, its slide too.
  if (const auto upper = controller->presented_) upper->endTransitionAtOnce();
  // A transition above the leaving screen marks that screen busy as well, which is why it is ended
  // before this test. A refused dismissal drops its completion.
  if (transitioning_ || controller->transitioning_) {
    logWarning("Attempt to dismiss " + nameOf(*controller) + " from " + nameOf(*this) +
               " while a presentation or dismissal is in progress; the dismissal is refused.");
    return;
  }
  // Takes down everything above the leaving screen before the plan is made, so one screen is left
  // to move.
  controller->tearDownPresentations();
  auto presentation = controller->presentationController_;
  const bool covers = presentation->shouldRemovePresentersView();

  auto plan = presentationPlan(controller, false, animated, std::move(completion));
  // The roles are swapped compared with present(): the presented controller leaves and this one
  // comes back.
  plan.setup.from = controller;
  plan.setup.to = self;
  plan.setup.fromView = presentation->presentedView();
  plan.setup.toView = covers ? view_ : nullptr;
  if (plan.setup.fromView)
    plan.setup.initialFrames[controller.get()] = plan.setup.fromView->frame();
  plan.begin = [self, controller, presentation, animated, covers] {
    presentation->dismissalTransitionWillBegin();
    controller->beginAppearanceTransition(false, animated);
    if (covers) self->beginAppearanceTransition(true, animated);
  };
  plan.end = [self, controller, presentation](bool completed) {
    // A cancelled dismissal brings the controller back to appeared and sends a returning presenter
    // away again. The links stay, so it can be dismissed later.
    if (!completed) {
      controller->beginAppearanceTransition(true, false);
      if (self->appearance_ == Appearance::appearing) self->beginAppearanceTransition(false, false);
    }
    controller->endAppearanceTransition();
    self->endAppearanceTransition();
    presentation->dismissalTransitionDidEnd(completed);
    if (completed) self->unlinkPresented();
  };
  detail::Transition::run(std::move(plan));
}

detail::TransitionPlan ViewController::presentationPlan(
    const std::shared_ptr<ViewController>& controller, bool presenting, bool animated,
    std::function<void()> completion) {
  auto self = shared_from_this();
  auto delegate = controller->transitioningDelegate();
  detail::TransitionPlan plan;
  // Expects the presentation controller and its container to be linked already. The delegate is
  // asked only for animated changes.
  if (animated && delegate) {
    plan.animator = presenting ? delegate->animationControllerForPresented(controller, self, self)
                               : delegate->animationControllerForDismissed(controller);
  }
  // Without an animator from the delegate the slide is used, also for unanimated changes, so both
  // kinds take the same path through the plan.
  if (!plan.animator) {
    plan.animator = std::make_shared<detail::SlideAnimator>(
        presenting ? detail::SlideAnimator::Direction::up : detail::SlideAnimator::Direction::down,
        animated);
  }
  // Asked after the animator is settled, since the delegate is given it.
  if (animated && delegate) {
    plan.interaction = presenting ? delegate->interactionControllerForPresentation(plan.animator)
                                  : delegate->interactionControllerForDismissal(plan.animator);
  }
  plan.setup.containerView = controller->presentationController_->containerView();
  plan.setup.animated = animated;
  // The presenter starts and ends where it stands now.
  if (view_) plan.setup.initialFrames[this] = plan.setup.finalFrames[this] = view_->frame();
  plan.participants = {self, controller};

  // Set before the plan runs, so a hook called by the transition cannot start a second
  // presentation or dismissal on either controller.
  transitioning_ = true;
  controller->transitioning_ = true;
  controller->phase_ = presenting ? Phase::presenting : Phase::dismissing;
  plan.after = [self, controller, completion = std::move(completion)](bool completed) {
    self->transitioning_ = false;
    controller->transitioning_ = false;
    controller->phase_ = Phase::none;
    // A cancelled transition does not run the caller's completion.
    if (completed) runLater(completion);
  };
  return plan;
}

void ViewController::unlinkPresented() {
  // Kept in a local, which holds the controller until the end, while hooks run by the removals
  // below already see nothing presented here.
  auto controller = std::move(presented_);
  presented_.reset();
  // Whatever was presented from inside the leaving screen while it slid
  // away goes with it: its container lies on the window, not in the screen.
  controller->tearDownPresentations();
  if (const auto& view = controller->view_) view->removeFromSuperview();
  // The container is reached through the presentation controller, so that link is cut last.
  controller->presentationController_->container_->removeFromSuperview();
  controller->presenting_.reset();
  controller->presentationController_.reset();
}

void ViewController::tearDownPresentations() {
  auto keep = shared_from_this();
  // A screen presented by a child (an alert on a navigation controller)
  // covers the window as one presented by this controller does.
  const auto children = children_;
  // Walks a copy, because hooks run on the way may change the children.
  for (const auto& child : children) child->tearDownPresentations();
  if (!presented_) return;
  auto upper = presented_;
  // Its slide, or the person's swipe, ends first: the transition would
  // otherwise end later on a screen no longer linked.
  upper->endTransitionAtOnce();
  // Ending the transition may have changed what is presented, so the work starts again with
  // whatever is there now.
  if (presented_ != upper) {
    // A cancelled presentation unlinked it already.
    tearDownPresentations();
    return;
  }
  // Works from the top down: if A presents B and B presents C, C is gone before B is dismissed.
  // The steps below are those of a dismissal, run at once and without a plan.
  upper->tearDownPresentations();
  auto presentation = upper->presentationController_;
  presentation->dismissalTransitionWillBegin();
  upper->beginAppearanceTransition(false, false);
  upper->endAppearanceTransition();
  presentation->dismissalTransitionDidEnd(true);
  unlinkPresented();
}

std::shared_ptr<TransitionCoordinator> ViewController::transitionCoordinator() const {
  // Falls back on the ancestors, so a child can animate along with a transition of the controller
  // that holds it.
  if (auto coordinator = coordinator_.lock()) return coordinator;
  if (auto parent = this->parent()) return parent->transitionCoordinator();
  return nullptr;
}

std::shared_ptr<TransitionContext> ViewController::runningTransition() const {
  // Looks at this controller's own transition and not at its parent's, so ending it cannot end one
  // further up.
  const auto coordinator = coordinator_.lock();
  return coordinator ? detail::Transition::context(*coordinator) : nullptr;
}

bool ViewController::finishTransition() {
  const auto context = runningTransition();
  // One the user still drives is left alone, and false tells the caller that nothing was ended.
  if (!context || context->isInteractive()) return false;
  // Keeps the outcome already decided: a cancelled transition on its way back ends as cancelled,
  // any other as completed.
  context->completeTransition(!context->transitionWasCancelled());
  return true;
}

void ViewController::endTransitionAtOnce() {
  // A swipe the person still drives is cancelled: the screen stays where it was.
  if (const auto context = runningTransition(); context && context->isInteractive())
    context->cancelInteractiveTransition();
  finishTransition();
}

// Traits.

std::optional<UserInterfaceStyle> ViewController::inheritedStyleOverride() const {
  // The nearest override wins: the controller's own, then the parent's chain, then the
  // presenter's. A controller with a parent does not ask its own presenter, as the parent's answer
  // is final.
  if (styleOverride_ != UserInterfaceStyle::unspecified) return styleOverride_;
  if (auto parent = this->parent()) return parent->inheritedStyleOverride();
  if (auto presenter = presentingViewController()) return presenter->inheritedStyleOverride();
  return std::nullopt;
}

TraitCollection ViewController::traitCollection() const {
  return {inheritedStyleOverride().value_or(currentUserInterfaceStyle())};
}

void ViewController::setOverrideUserInterfaceStyle(UserInterfaceStyle style) {
  styleOverride_ = style;
  updateTraits();
}

void ViewController::updateTraits() {
  auto keep = shared_from_this();
  // Without a view there is nothing to update; view() reads the traits when it loads one. The
  // children and the presented controller are still visited.
  if (view_) {
    const auto previous = traits_;
    traits_ = traitCollection();
    traitsChanged();
    // Told only of a real difference, while traitsChanged() runs on each update.
    if (previous && *previous != *traits_) traitCollectionDidChange(*previous);
  }
  const auto children = children_;
  for (const auto& child : children) child->updateTraits();
  // The local copy keeps the presented controller alive should a hook unlink it.
  if (auto presented = presented_) presented->updateTraits();
}

void ViewController::setAdditionalSafeAreaInsets(EdgeInsets insets) {
  // Kept even without a view; setView() passes it on to the next one.
  additionalSafeAreaInsets_ = insets;
  if (!view_) return;
  view_->additionalSafeAreaInsets_ = insets;
  view_->setNeedsLayout();
}

std::shared_ptr<Responder> ViewController::nextResponder() const {
  // A presented controller hands events to its presenter. One with a parent goes on through the
  // superview of its view, and the chain ends here if no view is loaded.
  if (auto presenter = presentingViewController(); presenter && !parent()) return presenter;
  return view_ ? view_->superview() : nullptr;
}

}  // namespace platform::ui::controllers
