// Presenting and dismissing: the order of what happens, misuse, custom
// presentations with their presentation controller and animator (completed
// and cancelled), the coordinator, sheets that refuse to be swiped away.

#include <gtest/gtest.h>

#include "platform/ui/controllers/animated_transitioning.h"
#include "platform/ui/controllers/percent_driven_interactive_transition.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/transition_coordinator.h"
#include "platform/ui/controllers/view.h"
#include "tests/support/row_name.h"

namespace platform::ui::controllers::testing {
namespace {

using Key = TransitionContext::Key;

// A sheet on the lower half of the container that logs its hooks.
class HalfSheetPresentation final : public PresentationController {
 public:
  HalfSheetPresentation(const std::shared_ptr<ViewController>& presented,
                        const std::shared_ptr<ViewController>& presenting, std::shared_ptr<Log> log)
      : PresentationController(presented, presenting), log_(std::move(log)) {}

  // Gives an empty rect until there is a container. In the tests' window of 390 by 844 points the
  // result is {0, 422, 390, 422}.
  Rect frameOfPresentedViewInContainerView() const override {
    if (!containerView()) return {};
    const Rect area = containerView()->bounds();
    return {0, area.height / 2, area.width, area.height / 2};
  }
  void presentationTransitionWillBegin() override { note("presentation will begin"); }
  // The flag is false when the user cancelled, in which case the sheet is not presented after all.
  void presentationTransitionDidEnd(bool completed) override {
    note(std::string("presentation did end ") + (completed ? "completed" : "cancelled"));
  }
  void dismissalTransitionWillBegin() override { note("dismissal will begin"); }
  void dismissalTransitionDidEnd(bool completed) override {
    note(std::string("dismissal did end ") + (completed ? "completed" : "cancelled"));
  }
  // The two layout hooks log the container's own passes, which lets a test check that the
  // container is laid out before the sheet's view is loaded.
  void containerViewWillLayoutSubviews() override { note("container will lay out"); }
  void containerViewDidLayoutSubviews() override { note("container did lay out"); }

 private:
  void note(const std::string& event) const { log_->push_back(event); }
  std::shared_ptr<Log> log_;
};

// Slides the sheet up from below its final frame, or down by its height.
class HalfSheetAnimator final : public AnimatedTransitioning {
 public:
  HalfSheetAnimator(bool presenting, std::shared_ptr<Log> log)
      : presenting_(presenting), log_(std::move(log)) {}

  // Equal to the durations passed to animate below, so the announced length and the real one
  // agree. Tests advance the clock by this 0.35.
  double transitionDuration(const TransitionContext* /*context*/) const override { return 0.35; }
  // Every path has to end in completeTransition, or the transition would stay in progress. The
  // argument is false after a cancelled interaction, which is how the context learns that the
  // sheet goes back to where it was.
  void animateTransition(const std::shared_ptr<TransitionContext>& context) override {
    log_->push_back(presenting_ ? "animator presents" : "animator dismisses");
    if (presenting_) {
      auto view = context->view(Key::to);
      const Rect end = context->finalFrame(*context->viewController(Key::to));
      // Starts one sheet height lower. With an end of {0, 422, 390, 422} that is y = 844, just
      // below the container's bottom edge.
      view->setFrame({end.x, end.y + end.height, end.width, end.height});
      context->containerView()->addSubview(view);
      // The completion runs after this method has returned, so it holds the context by value; a
      // captured reference to the parameter would dangle.
      animate(
          {.duration = 0.35, .spring = SpringParameters{0.9, 0.5}}, [&] { view->setFrame(end); },
          [context] { context->completeTransition(!context->transitionWasCancelled()); });
    } else {
      auto view = context->view(Key::from);
      // Copied before the animation changes the frame, since the target below is worked out from
      // it.
      const Rect start = view->frame();
      animate(
          {.duration = 0.35, .curve = AnimationCurve::easeIn},
          [&] {
            view->setFrame({start.x, start.y + start.height, start.width, start.height});
          },
          [context] { context->completeTransition(!context->transitionWasCancelled()); });
    }
  }
  // Comes after the presentation controller's own end hook and before the caller's completion, as
  // the custom presentation test checks.
  void animationEnded(bool completed) override {
    log_->push_back(std::string("animation ended ") + (completed ? "completed" : "cancelled"));
  }

 private:
  bool presenting_;
  std::shared_ptr<Log> log_;
};

// Supplies the custom parts of a transition. Each request makes a new presentation controller or
// animator that writes to the same log, so the order of calls across all of them can be compared
// in one list.
class HalfSheetDelegate final : public TransitioningDelegate {
 public:
  explicit HalfSheetDelegate(std::shared_ptr<Log> log) : log_(std::move(log)) {}

  // While this is null the dismissal runs on the clock. A test sets it before dismissing to drive
  // the transition by hand; the member below does the same for presenting.
  std::shared_ptr<PercentDrivenInteractiveTransition> dismissalInteraction;
  std::shared_ptr<PercentDrivenInteractiveTransition> presentationInteraction;
  // Counts the requests, which shows that a dismissal reuses the presentation controller of its
  // presentation instead of asking for another.
  int presentationControllers = 0;

  std::shared_ptr<PresentationController> presentationController(
      const std::shared_ptr<ViewController>& presented,
      const std::shared_ptr<ViewController>& presenting,
      const std::shared_ptr<ViewController>& /*source*/) override {
    ++presentationControllers;
    return std::make_shared<HalfSheetPresentation>(presented, presenting, log_);
  }
  std::shared_ptr<AnimatedTransitioning> animationControllerForPresented(
      const std::shared_ptr<ViewController>&, const std::shared_ptr<ViewController>&,
      const std::shared_ptr<ViewController>&) override {
    return std::make_shared<HalfSheetAnimator>(true, log_);
  }
  std::shared_ptr<AnimatedTransitioning> animationControllerForDismissed(
      const std::shared_ptr<ViewController>&) override {
    return std::make_shared<HalfSheetAnimator>(false, log_);
  }
  std::shared_ptr<InteractiveTransitioning> interactionControllerForPresentation(
      const std::shared_ptr<AnimatedTransitioning>&) override {
    // Returned as it stands, null included; null means that the transition is not interactive.
    return presentationInteraction;
  }
  std::shared_ptr<InteractiveTransitioning> interactionControllerForDismissal(
      const std::shared_ptr<AnimatedTransitioning>&) override {
    return dismissalInteraction;
  }

 private:
  std::shared_ptr<Log> log_;
};

// The members are initialised in the order they are declared: the log first, then the controllers
// that write to it, then the window that shows the presenter.
class Presentation : public ControllerTest {
 protected:
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<LoggingController> presenter =
      std::make_shared<LoggingController>("presenter", log);
  std::shared_ptr<LoggingController> sheet = std::make_shared<LoggingController>("sheet", log);
  // Shown while the fixture is being built, before SetUp, so the presenter is already on screen
  // when a test begins.
  std::shared_ptr<Window> window = show(presenter);

  void SetUp() override {
    ControllerTest::SetUp();
    // Drops the presenter's own loading and appearance entries, so that logs start with what the
    // test does.
    log->clear();
  }
  std::function<void()> noting(const std::string& event) {
    // Copies the shared log and the event into the function, because it may run on a later turn of
    // the main queue.
    return [log = log, event] { log->push_back(event); };
  }
  // The caller has to hold the returned delegate for as long as it is to be used: the sheet does
  // not keep it alive, and a delegate that is gone counts as none.
  std::shared_ptr<HalfSheetDelegate> customSheet() {
    auto delegate = std::make_shared<HalfSheetDelegate>(log);
    sheet->setModalPresentationStyle(ModalPresentationStyle::custom);
    sheet->setTransitioningDelegate(delegate);
    return delegate;
  }
};

TEST_F(Presentation, WithoutAnimationTheLinksAreSetAtOnceAndTheCompletionRunsOnALaterTurn) {
  presenter->present(sheet, false, noting("completion"));
  EXPECT_EQ(presenter->presentedViewController(), sheet);
  EXPECT_EQ(sheet->presentingViewController(), presenter);
  // The whole appearance is over when present returns, yet the completion is missing here; it
  // waits for the turn below.
  EXPECT_EQ(*log, (Log{"sheet didLoad", "sheet willAppear", "sheet didAppear"}));
  runMainQueueTurn();
  EXPECT_EQ(log->back(), "completion");
  // Automatic is the page sheet; its container fills the presenter's window.
  ASSERT_NE(sheet->presentationController(), nullptr);
  EXPECT_EQ(sheet->presentationController()->presentationStyle(),
            ModalPresentationStyle::pageSheet);
  // The container is added to the window itself, beside the presenter's view and not inside it.
  EXPECT_EQ(sheet->presentationController()->containerView()->superview(), window);
  EXPECT_EQ(sheet->view()->frame(), window->bounds());
}

TEST_F(Presentation,
       AnimatedItEndsOnTheClockThenCoordinatorCompletionsRunWhileThePresenterIsStillBusy) {
  auto second = std::make_shared<ViewController>();
  CapturedWarnings warnings;
  presenter->present(sheet, true, noting("completion"));
  auto coordinator = sheet->transitionCoordinator();
  ASSERT_NE(coordinator, nullptr);
  EXPECT_TRUE(coordinator->isAnimated());
  EXPECT_FALSE(coordinator->isInteractive());
  // Both sides of the presentation see the same coordinator.
  EXPECT_EQ(presenter->transitionCoordinator(), coordinator);
  EXPECT_TRUE(sheet->isBeingPresented());
  coordinator->animateAlongsideTransition({}, [&](const TransitionCoordinator& c) {
    log->push_back("coordinator completion");
    EXPECT_FALSE(c.isCancelled());
    EXPECT_TRUE(sheet->isBeingPresented());
    // Not free yet: a presentation from here is refused.
    sheet->present(second, false, noting("never"));
  });

  // Stops one millisecond short of 0.35, to show that nothing ends early; the next step of 0.001
  // reaches the end.
  advance(0.349);
  EXPECT_EQ(*log, (Log{"sheet didLoad", "sheet willAppear"}));
  advance(0.001);
  EXPECT_EQ(*log, (Log{"sheet didLoad", "sheet willAppear", "sheet didAppear",
                       "coordinator completion"}));
  // The coordinator and the flag below are cleared once its completions have run; inside the
  // completion isBeingPresented() was still true.
  EXPECT_EQ(sheet->transitionCoordinator(), nullptr);
  EXPECT_FALSE(sheet->isBeingPresented());
  // A coordinator that has ended takes no more work: the call returns false and the function is
  // not run, so "too late" is not in the log.
  EXPECT_FALSE(coordinator->animateAlongsideTransition(
      {}, [&](const TransitionCoordinator&) { log->push_back("too late"); }));
  runMainQueueTurn();
  EXPECT_EQ(log->back(), "completion");
  // This warning comes from the present call made inside the coordinator's completion.
  EXPECT_NE(warnings.text().find("while a presentation or dismissal is in progress"),
            std::string::npos);
  EXPECT_EQ(sheet->presentedViewController(), nullptr);

  // Free now.
  sheet->present(second, false);
  EXPECT_EQ(sheet->presentedViewController(), second);
}

TEST_F(Presentation,
       PresentingWhileAlreadyPresentingIsRefusedWithAWarningAndTheCompletionNeverRuns) {
  auto other = std::make_shared<LoggingController>("other", log);
  EXPECT_TRUE(presenter->present(sheet, false));
  CapturedWarnings warnings;
  // Refusal is reported by the return value, because the completion is not called for a
  // presentation that does not happen.
  EXPECT_FALSE(presenter->present(other, false, noting("refused completion")))
      << "the caller hears of the refusal";
  // A second and two turns of the queue give a wrongly kept completion every chance to run before
  // it is counted.
  advance(1);
  runMainQueueTurn();
  runMainQueueTurn();
  EXPECT_EQ(presenter->presentedViewController(), sheet);
  EXPECT_EQ(other->presentingViewController(), nullptr);
  EXPECT_EQ(std::count(log->begin(), log->end(), "refused completion"), 0);
  EXPECT_NE(warnings.text().find("which is already presenting"), std::string::npos)
      << warnings.text();
}

TEST_F(Presentation, DismissingWithNothingPresentedRunsTheCompletionOnALaterTurn) {
  // Even with nothing to dismiss the completion is not called inside dismiss, so callers can rely
  // on the same order in both cases.
  presenter->dismiss(true, noting("completion"));
  EXPECT_TRUE(log->empty());
  runMainQueueTurn();
  EXPECT_EQ(*log, (Log{"completion"}));
}

TEST_F(Presentation, ADismissalUnlinksAtItsEndAndAFullScreenPresenterDisappearsAndReappears) {
  sheet->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
  presenter->present(sheet, false);
  // A full screen hides the presenter, which therefore gets its own disappearance. A page sheet
  // leaves it visible, and the first test's log has no presenter entries.
  EXPECT_EQ(*log, (Log{"sheet didLoad", "sheet willAppear", "presenter willDisappear",
                       "sheet didAppear", "presenter didDisappear"}));
  log->clear();
  runMainQueueTurn();

  // The presented controller may dismiss itself.
  sheet->dismiss(true, noting("completion"));
  EXPECT_TRUE(sheet->isBeingDismissed());
  // The links stay in place while the sheet slides out and are cleared at the end, with the
  // presentation controller and the view's place in the container.
  EXPECT_EQ(presenter->presentedViewController(), sheet);
  advance(0.35);
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  EXPECT_EQ(sheet->presentingViewController(), nullptr);
  EXPECT_EQ(sheet->presentationController(), nullptr);
  EXPECT_EQ(sheet->view()->superview(), nullptr);
  // The presenter returns in step with the sheet's departure: both "will" calls at the start, both
  // "did" calls at the end.
  EXPECT_EQ(*log, (Log{"sheet willDisappear", "presenter willAppear", "sheet didDisappear",
                       "presenter didAppear"}));
  runMainQueueTurn();
  EXPECT_EQ(log->back(), "completion");
}

TEST_F(Presentation, DismissingAControllerThatPresentsOthersEndsTheUpperOnesAtOnce) {
  auto top = std::make_shared<LoggingController>("top", log);
  presenter->present(sheet, false);
  sheet->present(top, false);
  log->clear();
  // Called on the lowest presenter, which takes down everything above it.
  presenter->dismiss(false);
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  EXPECT_EQ(sheet->presentedViewController(), nullptr);
  EXPECT_EQ(top->presentingViewController(), nullptr);
  // The uppermost controller goes first and completes its disappearance before the one below it
  // starts.
  EXPECT_EQ(*log, (Log{"top willDisappear", "top didDisappear", "sheet willDisappear",
                       "sheet didDisappear"}));
}

TEST_F(Presentation, ACustomPresentationUsesTheDelegatesPresentationControllerAndAnimatorToTheEnd) {
  auto delegate = customSheet();
  presenter->present(sheet, true, noting("presented"));
  // Held here past the dismissal, when the sheet drops it, so that the container can still be
  // checked and the next controller compared with this one.
  auto presentation = sheet->presentationController();
  ASSERT_NE(std::dynamic_pointer_cast<HalfSheetPresentation>(presentation), nullptr);
  EXPECT_EQ(presentation->presentedViewController(), sheet);
  EXPECT_EQ(presentation->presentingViewController(), presenter);
  const auto& container = presentation->containerView();
  EXPECT_EQ(container->superview(), window);
  // The animator put the sheet below its place; it slides up on the clock.
  EXPECT_EQ(sheet->view()->frame(), (Rect{0, 422, 390, 422}));
  EXPECT_EQ(sheet->view()->superview(), container);
  ASSERT_FALSE(runningAnimations().empty());
  // The spring is the one the animator passed, which shows that its animation runs and not a
  // built-in slide.
  EXPECT_EQ(runningAnimations().back().options.spring, (SpringParameters{0.9, 0.5}));
  advance(0.35);
  runMainQueueTurn();
  // The container is laid out before the sheet's view loads, and the animator starts after the
  // sheet's willAppear. At the end come the sheet's didAppear, the presentation controller, the
  // animator and, a turn later, the caller.
  EXPECT_EQ(*log, (Log{"container will lay out", "container did lay out", "sheet didLoad",
                       "presentation will begin", "sheet willAppear", "animator presents",
                       "sheet didAppear", "presentation did end completed",
                       "animation ended completed", "presented"}));
  log->clear();

  presenter->dismiss(true, noting("dismissed"));
  advance(0.35);
  runMainQueueTurn();
  // The same order as when presenting, except that no container layout is logged.
  EXPECT_EQ(*log, (Log{"dismissal will begin", "sheet willDisappear", "animator dismisses",
                       "sheet didDisappear", "dismissal did end completed",
                       "animation ended completed", "dismissed"}));
  EXPECT_EQ(container->superview(), nullptr);
  EXPECT_EQ(delegate->presentationControllers, 1);

  // Every presentation gets a new presentation controller.
  presenter->present(sheet, false);
  // The first presentation controller is still alive in this test, so a different pointer does
  // mean a different object.
  EXPECT_NE(sheet->presentationController(), presentation);
  EXPECT_EQ(delegate->presentationControllers, 2);
}

TEST_F(Presentation, ACancelledInteractiveDismissalLeavesTheSheetPresentedAndRunsNoCompletion) {
  auto delegate = customSheet();
  presenter->present(sheet, false);
  // Set after the sheet was presented, so the dismissal alone is interactive.
  delegate->dismissalInteraction = std::make_shared<PercentDrivenInteractiveTransition>();
  log->clear();

  presenter->dismiss(true, noting("dismissed"));
  auto coordinator = sheet->transitionCoordinator();
  ASSERT_NE(coordinator, nullptr);
  EXPECT_TRUE(coordinator->isInteractive());
  bool cancelledSeen = false;
  coordinator->animateAlongsideTransition(
      {}, [&](const TransitionCoordinator& c) { cancelledSeen = c.isCancelled(); });
  // While the user drags nothing ends, however long it takes.
  delegate->dismissalInteraction->update(0.4);
  // Ten seconds against a transition of 0.35: the clock does not move it while the user holds it.
  advance(10);
  EXPECT_TRUE(sheet->isBeingDismissed());
  delegate->dismissalInteraction->cancel();
  // Cancelling ends the user's control at once, though the transition still has to run back.
  EXPECT_FALSE(coordinator->isInteractive());
  // The way back from 0.4 takes 0.4 of 0.35 seconds, 0.14 seconds. This stops at 0.139, with the
  // sheet still being dismissed, and the next step ends it.
  advance(0.4 * 0.35 - 0.001);
  EXPECT_TRUE(sheet->isBeingDismissed());
  advance(0.001);
  runMainQueueTurn();
  EXPECT_TRUE(cancelledSeen);
  EXPECT_FALSE(sheet->isBeingDismissed());
  EXPECT_EQ(presenter->presentedViewController(), sheet);
  EXPECT_NE(sheet->presentationController(), nullptr);
  // The sheet gets willAppear and didAppear to answer its willDisappear, both end hooks report the
  // cancellation, and "dismissed" is missing because the dismissal did not take place.
  EXPECT_EQ(*log, (Log{"dismissal will begin", "sheet willDisappear", "animator dismisses",
                       "sheet willAppear", "sheet didAppear", "dismissal did end cancelled",
                       "animation ended cancelled"}));

  // Finished this time.
  presenter->dismiss(true, noting("dismissed"));
  // The same interaction object drives a second dismissal, so it has to start afresh after a
  // cancelled one.
  delegate->dismissalInteraction->update(0.5);
  delegate->dismissalInteraction->finish();
  // Half the way is left after the drag: 0.175 seconds.
  advance(0.5 * 0.35);
  runMainQueueTurn();
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  EXPECT_EQ(log->back(), "dismissed");
}

TEST_F(Presentation, ACancelledInteractivePresentationUnlinksTheSheetAgain) {
  auto delegate = customSheet();
  delegate->presentationInteraction = std::make_shared<PercentDrivenInteractiveTransition>();
  presenter->present(sheet, true, noting("presented"));
  // The link is set when the presentation starts, before it is known whether the user will finish
  // it, so cancelling has to undo it.
  EXPECT_EQ(presenter->presentedViewController(), sheet);
  delegate->presentationInteraction->cancel();
  // A full duration is enough for any way back.
  advance(0.35);
  runMainQueueTurn();
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  EXPECT_EQ(sheet->presentingViewController(), nullptr);
  EXPECT_EQ(sheet->view()->superview(), nullptr);
  // As with a cancelled dismissal, the caller's completion is dropped.
  EXPECT_EQ(std::count(log->begin(), log->end(), "presented"), 0);
  EXPECT_EQ(sheet->appearance(), ViewController::Appearance::disappeared);
}

TEST_F(Presentation, ATransitioningDelegateThatIsGoneCountsAsNone) {
  auto delegate = customSheet();
  // This was the last strong reference, as the sheet holds none.
  delegate.reset();
  presenter->present(sheet, false);
  EXPECT_EQ(std::dynamic_pointer_cast<HalfSheetPresentation>(sheet->presentationController()),
            nullptr);
  // The style is kept as it was set; just the delegate's presentation controller and animator are
  // not used.
  EXPECT_EQ(sheet->presentationController()->presentationStyle(), ModalPresentationStyle::custom);
  EXPECT_EQ(std::count(log->begin(), log->end(), "animator presents"), 0);
}

TEST_F(Presentation, ASheetThatIsModalInPresentationCannotBeSwipedAway) {
  sheet->setModalInPresentation(true);
  presenter->present(sheet, false);
  auto presentation = sheet->presentationController();
  // A refused swipe returns false and starts nothing.
  EXPECT_FALSE(presentation->swipeToDismiss());
  EXPECT_EQ(presenter->presentedViewController(), sheet);

  sheet->setModalInPresentation(false);
  // The same presentation controller now accepts the swipe, so the flag is read at the time of the
  // swipe and not when presenting.
  EXPECT_TRUE(presentation->swipeToDismiss());
  // An accepted swipe starts an animated dismissal, which ends on the clock.
  advance(0.35);
  EXPECT_EQ(presenter->presentedViewController(), nullptr);

  // Only sheets are swiped.
  sheet->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
  presenter->present(sheet, false);
  EXPECT_FALSE(sheet->presentationController()->swipeToDismiss());
}

TEST_F(Presentation, ChildrenOfAPresentedControllerSeeItsCoordinatorOnlyWhileItRuns) {
  auto child = std::make_shared<ViewController>();
  sheet->addChild(child);
  EXPECT_EQ(child->transitionCoordinator(), nullptr);
  presenter->present(sheet, true);
  // A child with no transition of its own finds the one of its parent, and loses it when that
  // ends.
  EXPECT_EQ(child->transitionCoordinator(), sheet->transitionCoordinator());
  EXPECT_NE(child->transitionCoordinator(), nullptr);
  advance(0.35);
  EXPECT_EQ(child->transitionCoordinator(), nullptr);
}

// A running slide ended at once: the hierarchy is where the clock would have
// taken it, the caller's completion still comes on a later turn, and the
// animation's own end later changes nothing.
struct FinishRow {
  std::string name;
  // True when the transition to be ended is the presentation, false when it is the dismissal that
  // follows one.
  bool presenting;
  bool custom;
};

class FinishingATransition : public Presentation,
                             public ::testing::WithParamInterface<FinishRow> {};

TEST_P(FinishingATransition, EndsItAtOnceAndOnlyOnce) {
  const auto& row = GetParam();
  if (row.custom) customSheet();
  if (row.presenting) {
    presenter->present(sheet, true, noting("completion"));
  } else {
    // Presented without animation, so the dismissal is the one transition that runs.
    presenter->present(sheet, false);
    presenter->dismiss(true, noting("completion"));
  }
  auto coordinator = sheet->transitionCoordinator();
  ASSERT_NE(coordinator, nullptr);
  coordinator->animateAlongsideTransition(
      {}, [&](const TransitionCoordinator&) { log->push_back("coordinator completion"); });
  // Some way into the 0.35 seconds, so there is something left to cut short.
  advance(0.1);
  log->clear();

  // Returns true when a transition was ended; the call further down, with none running, returns
  // false.
  EXPECT_TRUE(sheet->finishTransition());
  EXPECT_EQ(sheet->transitionCoordinator(), nullptr);
  EXPECT_EQ(presenter->presentedViewController(), row.presenting ? sheet : nullptr);
  EXPECT_EQ(sheet->appearance(), row.presenting ? ViewController::Appearance::appeared
                                                : ViewController::Appearance::disappeared);
  // The coordinator's completions run inside finishTransition, while the caller's completion keeps
  // its rule of a later turn.
  EXPECT_EQ(std::count(log->begin(), log->end(), "coordinator completion"), 1);
  EXPECT_EQ(std::count(log->begin(), log->end(), "completion"), 0) << "not inside the call";
  runMainQueueTurn();
  EXPECT_EQ(log->back(), "completion");
  // Copied before the clock passes the remaining 0.25 seconds, so a second ending would show as a
  // difference.
  const Log ended = *log;
  advance(1);
  runMainQueueTurn();
  EXPECT_EQ(*log, ended) << "the animation's own end comes to nothing";
  EXPECT_FALSE(sheet->finishTransition()) << "none runs";

  // Free again.
  auto other = std::make_shared<ViewController>();
  // After a presentation the sheet is on top and the presenter is taken, so the sheet presents;
  // after a dismissal the presenter is free again.
  EXPECT_TRUE(row.presenting ? sheet->present(other, false) : presenter->present(other, false));
}

INSTANTIATE_TEST_SUITE_P(Table, FinishingATransition,
                         ::testing::Values(FinishRow{"PlatformPresentation", true, false},
                                           FinishRow{"PlatformDismissal", false, false},
                                           FinishRow{"CustomPresentation", true, true},
                                           FinishRow{"CustomDismissal", false, true}),
                         kit::testing::RowName());

TEST_F(Presentation, AnInteractiveTransitionIsNotFinishedWhileTheUserDrivesIt) {
  EXPECT_FALSE(presenter->finishTransition()) << "none runs";
  auto delegate = customSheet();
  presenter->present(sheet, false);
  delegate->dismissalInteraction = std::make_shared<PercentDrivenInteractiveTransition>();
  presenter->dismiss(true);
  delegate->dismissalInteraction->update(0.5);

  // Asked from either side the answer is false, and the drag goes on: the sheet is still linked
  // and still being dismissed.
  EXPECT_FALSE(sheet->finishTransition());
  EXPECT_FALSE(presenter->finishTransition());
  EXPECT_TRUE(sheet->isBeingDismissed());
  EXPECT_EQ(presenter->presentedViewController(), sheet);
}

// The presenter's screen is sliding away as the next one comes, at a moment
// of the slide: the slide ends at once and the next screen is shown and
// stays; the dismissal's completion still comes, once.
struct LeavingRow {
  std::string name;
  bool custom;
  // Seconds into the dismissal at which the next screen comes. It must be under 0.35, or the slide
  // would be over, which the assertion in the test guards against.
  double after;
};

class PresentingOverALeavingScreen : public Presentation,
                                     public ::testing::WithParamInterface<LeavingRow> {};

TEST_P(PresentingOverALeavingScreen, EndsItsSlideAndShowsTheNewScreen) {
  const auto& row = GetParam();
  if (row.custom) customSheet();
  auto next = std::make_shared<LoggingController>("next", log);
  presenter->present(sheet, false);
  presenter->dismiss(true, noting("dismissed"));
  advance(row.after);
  ASSERT_TRUE(sheet->isBeingDismissed());
  log->clear();
  CapturedWarnings warnings;

  // The checks that follow come before any clock time passes, so they show that the old screen was
  // gone by the time present returned.
  EXPECT_TRUE(presenter->present(next, true, noting("presented")));
  EXPECT_EQ(presenter->presentedViewController(), next);
  EXPECT_EQ(sheet->presentingViewController(), nullptr);
  EXPECT_EQ(sheet->appearance(), ViewController::Appearance::disappeared);
  EXPECT_EQ(sheet->view()->superview(), nullptr);
  // Long enough for the new screen's slide and for whatever is left of the old one's, whose late
  // end must not remove the new screen.
  advance(1);
  runMainQueueTurn();
  runMainQueueTurn();
  EXPECT_EQ(presenter->presentedViewController(), next);
  EXPECT_EQ(next->appearance(), ViewController::Appearance::appeared);
  EXPECT_EQ(next->view()->window(), window);
  // The cut-off dismissal still owes its caller one completion, and the old animation's own end
  // must not bring a second.
  EXPECT_EQ(std::count(log->begin(), log->end(), "dismissed"), 1);
  EXPECT_EQ(std::count(log->begin(), log->end(), "presented"), 1);
  // Replacing a leaving screen is ordinary use, so unlike the refusals it warns of nothing.
  EXPECT_EQ(warnings.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, PresentingOverALeavingScreen,
                         ::testing::Values(LeavingRow{"AtItsStart", false, 0},
                                           LeavingRow{"After100ms", false, 0.1},
                                           LeavingRow{"After300ms", false, 0.3},
                                           LeavingRow{"CustomAnimatorAfter100ms", true, 0.1}),
                         kit::testing::RowName());

// A screen that stays (shown, sliding in, or held by the user's swipe) still
// turns the next one away.
enum class Staying { shown, slidingIn, swipedHalfAway };

struct StayingRow {
  std::string name;
  Staying staying;
};

class PresentingOverAStayingScreen : public Presentation,
                                     public ::testing::WithParamInterface<StayingRow> {};

TEST_P(PresentingOverAStayingScreen, IsRefusedAndTheScreenStays) {
  const auto& row = GetParam();
  // Kept in a local for the whole test, because the sheet would not keep the delegate alive.
  auto delegate = customSheet();
  auto next = std::make_shared<ViewController>();
  // Animated just for the row that needs the sheet still on its way in; the others start with it
  // in place.
  presenter->present(sheet, row.staying == Staying::slidingIn);
  if (row.staying == Staying::swipedHalfAway) {
    delegate->dismissalInteraction = std::make_shared<PercentDrivenInteractiveTransition>();
    presenter->dismiss(true);
    // The dismissal is held half way by the user, who may still cancel it, so the sheet does not
    // count as leaving.
    delegate->dismissalInteraction->update(0.5);
  }
  CapturedWarnings warnings;

  EXPECT_FALSE(presenter->present(next, false));
  EXPECT_EQ(presenter->presentedViewController(), sheet);
  // The refused call must not disturb the sheet: a transition that ran before still runs, and none
  // has been started.
  EXPECT_EQ(sheet->isBeingPresented(), row.staying == Staying::slidingIn);
  EXPECT_EQ(sheet->isBeingDismissed(), row.staying == Staying::swipedHalfAway);
  EXPECT_EQ(next->presentingViewController(), nullptr);
  EXPECT_NE(warnings.text().find("the presentation is refused"), std::string::npos)
      << warnings.text();
}

INSTANTIATE_TEST_SUITE_P(Table, PresentingOverAStayingScreen,
                         ::testing::Values(StayingRow{"Shown", Staying::shown},
                                           StayingRow{"SlidingIn", Staying::slidingIn},
                                           StayingRow{"SwipedHalfAway", Staying::swipedHalfAway}),
                         kit::testing::RowName());

// A hierarchy let go of, also in the middle of a transition: a presented
// controller holds nothing that leads back to its presenter, and what a
// running transition holds goes with what was to end it (here the clock).
enum class Moment {
  presented,
  beingPresented,
  // Three levels: the alert is sliding in over the sheet, which is itself presented.
  alertBeingPresented,
  beingDismissed,
  // Here the transition waits for the user's interaction and not for the clock.
  swipedHalfAway
};

struct LetGoRow {
  std::string name;
  Moment moment;
};

// GoogleTest finds this by its name and prints the row's name in failure messages in place of the
// raw bytes of the struct.
void PrintTo(const LetGoRow& row, std::ostream* os) {
  *os << row.name;
}

class LettingGo : public Presentation, public ::testing::WithParamInterface<LetGoRow> {
 protected:
  // Brings the presentation to the row's moment; returns what drives the
  // transition then, if anything.
  std::shared_ptr<void> reachMoment() {
    switch (GetParam().moment) {
      case Moment::presented:
        presenter->present(sheet, false);
        return nullptr;
      case Moment::beingPresented:
        presenter->present(sheet, true);
        return nullptr;
      case Moment::alertBeingPresented: {
        auto alert = std::make_shared<AlertController>("Leave?", std::nullopt);
        alert->addAction(std::make_shared<AlertAction>("Stay", AlertAction::Style::cancel));
        presenter->present(sheet, false);
        sheet->present(alert, true);
        return nullptr;
      }
      case Moment::beingDismissed:
        presenter->present(sheet, false);
        // The sheet dismisses itself, so the transition starts from the presented side.
        sheet->dismiss(true);
        return nullptr;
      case Moment::swipedHalfAway: {
        auto delegate = customSheet();
        delegate->dismissalInteraction = std::make_shared<PercentDrivenInteractiveTransition>();
        presenter->present(sheet, false);
        sheet->dismiss(true);
        delegate->dismissalInteraction->update(0.5);
        // The delegate owns the interaction and nothing else in the test holds it, so it has to be
        // returned to last until the test lets it go.
        return delegate;
      }
    }
    // Reached by no listed moment; it gives the function a result on the path after the switch.
    return nullptr;
  }
};

TEST_P(LettingGo, FreesEveryController) {
  // Taken before the references are dropped; a weak pointer tells whether its controller is gone
  // without prolonging its life.
  const std::weak_ptr<ViewController> presenterGone = presenter;
  const std::weak_ptr<ViewController> sheetGone = sheet;
  auto driver = reachMoment();
  presenter.reset();
  sheet.reset();
  window.reset();
  // What drives the transition has to go too, since a transition held half way may keep its
  // controllers.
  driver.reset();
  // Drops the old clock together with the animations that wait on it and the controllers they
  // hold.
  replaceClock();
  EXPECT_TRUE(presenterGone.expired());
  EXPECT_TRUE(sheetGone.expired());
}

const LetGoRow kLetGoRows[] = {
    {"presented", Moment::presented},
    {"beingPresented", Moment::beingPresented},
    {"alertBeingPresented", Moment::alertBeingPresented},
    {"beingDismissed", Moment::beingDismissed},
    {"swipedHalfAway", Moment::swipedHalfAway},
};

INSTANTIATE_TEST_SUITE_P(Transitions, LettingGo, ::testing::ValuesIn(kLetGoRows),
                         kit::testing::RowName());

}  // namespace
}  // namespace platform::ui::controllers::testing
