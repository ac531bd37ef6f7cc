// Navigation stacks: push, pop and set with the delegate's calls in order,
// the bar, and the user's edge swipe back, completed and cancelled.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/percent_driven_interactive_transition.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/transition_coordinator.h"
#include "platform/ui/controllers/view.h"

namespace platform::ui::controllers::testing {
namespace {

// Reports a back navigation once per pop that happens: a pop by code, or a
// swipe that completes.
class BackReportingNavigation final : public NavigationController,
                                      public NavigationControllerDelegate {
 public:
  explicit BackReportingNavigation(std::shared_ptr<Log> log) : log_(std::move(log)) {}

  // Two paths add to this count and a pop takes just one of them. A pop by code is counted in
  // popViewController; a swipe is counted when its coordinator ends uncancelled. The completed
  // swipe test expects exactly 1, so counting on both paths for one pop would fail there.
  int backNavigations = 0;

  // The base class returns null when there is nothing to pop, as with the root alone, and such a
  // call must not be counted.
  std::shared_ptr<ViewController> popViewController(bool animated) override {
    auto popped = NavigationController::popViewController(animated);
    if (popped) ++backNavigations;
    return popped;
  }
  // Runs at the start of a transition, when a swipe may still be cancelled, so the count has to
  // wait for the coordinator's completion.
  void willShow(NavigationController& navigation, ViewController& controller,
                bool animated) override {
    note("willShow", controller, animated);
    auto coordinator = navigation.transitionCoordinator();
    // Pushes, unanimated changes and pops by code leave here; the pops among them are counted by
    // popViewController.
    if (!coordinator || !coordinator->isInteractive()) return;
    // The empty first argument means nothing is animated alongside. Whether the swipe was
    // cancelled is read from the coordinator passed to the completion, at the end.
    coordinator->animateAlongsideTransition({}, [this](const TransitionCoordinator& ended) {
      if (!ended.isCancelled()) ++backNavigations;
    });
  }
  void didShow(NavigationController& /*navigation*/, ViewController& controller,
               bool animated) override {
    note("didShow", controller, animated);
  }

 private:
  // Builds entries such as "willShow b animated", or "didShow c" without animation. A controller
  // that is not a LoggingController has no name to log and appears as "?".
  void note(const std::string& event, ViewController& controller, bool animated) {
    const auto* named = dynamic_cast<LoggingController*>(&controller);
    log_->push_back(event + " " + (named ? named->name() : "?") + (animated ? " animated" : ""));
  }
  std::shared_ptr<Log> log_;
};

class Navigation : public ControllerTest {
 protected:
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<BackReportingNavigation> navigation =
      std::make_shared<BackReportingNavigation>(log);
  std::shared_ptr<LoggingController> a = std::make_shared<LoggingController>("a", log);
  std::shared_ptr<LoggingController> b = std::make_shared<LoggingController>("b", log);
  std::shared_ptr<LoggingController> c = std::make_shared<LoggingController>("c", log);
  std::shared_ptr<Window> window;

  void SetUp() override {
    ControllerTest::SetUp();
    // The navigation controller is its own delegate. The last test relies on this link not keeping
    // it alive, since it expects the controller to be freed.
    navigation->setDelegate(navigation);
  }
  // Shows the navigation controller with the stack in place.
  void showStack(std::vector<std::shared_ptr<ViewController>> stack) {
    // The stack is set before the window shows it, and the log is cleared afterwards, so a test
    // sees just the events it causes itself.
    navigation->setViewControllers(std::move(stack), false);
    window = show(navigation);
    log->clear();
  }
  // Converts to a vector of base class pointers, the type that setViewControllers takes and that
  // viewControllers() is compared with.
  std::vector<std::shared_ptr<ViewController>> stack(
      std::initializer_list<std::shared_ptr<LoggingController>> list) {
    return {list.begin(), list.end()};
  }
};

TEST_F(Navigation, TheTopIsShownWhenTheNavigationControllerFirstAppears) {
  navigation->setViewControllers(stack({a, b}), false);
  // Without a window the children are linked but none is announced as shown; that waits for the
  // first appearance.
  EXPECT_EQ(std::count_if(log->begin(), log->end(),
                          [](const auto& e) { return e.starts_with("willShow"); }),
            0);
  window = show(navigation);
  // Both children finish moving in before any view loads. Then b alone loads and appears, because
  // a is covered, and its view stays unloaded as checked below.
  EXPECT_EQ(*log, (Log{"a willMove", "b willMove", "a didMove", "b didMove", "b didLoad",
                       "willShow b", "didShow b", "b willAppear", "b didAppear"}));
  EXPECT_EQ(b->view()->superview(), navigation->view());
  EXPECT_EQ(b->view()->frame(), navigation->view()->bounds());
  EXPECT_FALSE(a->isViewLoaded());
}

TEST_F(Navigation, PushAndPopAnnounceTheShownControllerAtTheStartAndTheEndOfTheirTransitions) {
  showStack(stack({a}));
  navigation->pushViewController(b, true);
  EXPECT_EQ(navigation->viewControllers(), stack({a, b}));
  EXPECT_EQ(navigation->topViewController(), b);
  // There is no "b didMove" yet: the move into the parent is completed only when the transition
  // ends, after the appearance callbacks.
  EXPECT_EQ(*log, (Log{"b willMove", "b didLoad", "willShow b animated", "b willAppear",
                       "a willDisappear"}));
  log->clear();
  advance(0.35);
  EXPECT_EQ(*log, (Log{"b didAppear", "a didDisappear", "b didMove", "didShow b animated"}));
  EXPECT_EQ(a->view()->superview(), nullptr);
  log->clear();

  // The popped controller is returned and leaves viewControllers() at once, while its
  // "didMove(none)" comes only at the end of the slide.
  EXPECT_EQ(navigation->popViewController(true), b);
  EXPECT_EQ(navigation->viewControllers(), stack({a}));
  EXPECT_EQ(*log,
            (Log{"b willMove(none)", "willShow a animated", "a willAppear", "b willDisappear"}));
  log->clear();
  advance(0.35);
  EXPECT_EQ(*log, (Log{"a didAppear", "b didDisappear", "b didMove(none)", "didShow a animated"}));
  EXPECT_EQ(b->parent(), nullptr);
  // The animated pop also passed through willShow, but its coordinator is not interactive, so it
  // was not counted a second time.
  EXPECT_EQ(navigation->backNavigations, 1);
}

TEST_F(Navigation, PoppingTheRootReturnsNothingAndAnnouncesNothing) {
  showStack(stack({a}));
  EXPECT_EQ(navigation->popViewController(true), nullptr);
  EXPECT_TRUE(log->empty());
  EXPECT_EQ(navigation->backNavigations, 0);
  // With the root alone there is nothing beneath it to swipe back to, so no interaction is handed
  // out.
  EXPECT_EQ(navigation->beginInteractivePop(), nullptr);
}

TEST_F(Navigation, SettingTheStackReplacesItsChildrenAndShowsTheNewTop) {
  showStack(stack({a, b}));
  navigation->setViewControllers(stack({c}), false);
  // The covered a leaves at once with both move calls. The shown b hears willMove(none) first and
  // didMove(none) only after it has disappeared.
  EXPECT_EQ(*log, (Log{"a willMove(none)", "a didMove(none)", "c willMove", "b willMove(none)",
                       "c didLoad", "willShow c", "c willAppear", "b willDisappear", "c didAppear",
                       "b didDisappear", "b didMove(none)", "c didMove", "didShow c"}));
  EXPECT_EQ(navigation->children(), (std::vector<std::shared_ptr<ViewController>>{c}));
  log->clear();
  // The same top: no transition, nothing announced.
  navigation->setViewControllers(stack({a, c}), true);
  // Here c stays on top and a is slid in beneath it, so a just gets its two move calls, even
  // though animation was asked for.
  EXPECT_EQ(*log, (Log{"a willMove", "a didMove"}));
}

TEST_F(Navigation, AChangeWhileATransitionRunsFinishesThatTransitionFirst) {
  showStack(stack({a}));
  navigation->pushViewController(b, true);
  // This push arrives with no clock time passed since the first one, so the first transition has
  // to be ended inside this call.
  navigation->pushViewController(c, false);
  const auto didShowB = std::find(log->begin(), log->end(), "didShow b animated");
  const auto willShowC = std::find(log->begin(), log->end(), "willShow c");
  ASSERT_NE(didShowB, log->end());
  // Both iterators point into the same log, so the smaller one is the earlier entry.
  EXPECT_LT(didShowB, willShowC);
  EXPECT_EQ(navigation->viewControllers(), stack({a, b, c}));
  log->clear();
  advance(1);  // the first push's own end comes too late to count twice
  EXPECT_TRUE(log->empty());
}

TEST_F(Navigation, PushingAControllerThatIsAlreadyInTheStackIsRefusedWithAWarning) {
  showStack(stack({a, b}));
  CapturedWarnings warnings;
  navigation->pushViewController(a, true);
  EXPECT_EQ(navigation->viewControllers(), stack({a, b}));
  EXPECT_NE(warnings.text().find("refused"), std::string::npos);
}

TEST_F(Navigation, TheBarHidesAtOnceAndItsChangeIsAnimatedWhenAsked) {
  showStack(stack({a}));
  // Later counts are compared with this one, so animations that already run do not disturb the
  // test.
  const auto before = runningAnimations().size();
  navigation->setNavigationBarHidden(true, false);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_TRUE(navigation->navigationBar().isHidden());
  EXPECT_EQ(runningAnimations().size(), before);

  navigation->setNavigationBarHidden(false, true);
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  EXPECT_FALSE(navigation->navigationBar().isHidden());
  ASSERT_EQ(runningAnimations().size(), before + 1);
  EXPECT_EQ(runningAnimations().back().options.duration,
            NavigationController::kBarAnimationDuration);
  advance(NavigationController::kBarAnimationDuration);
  EXPECT_EQ(runningAnimations().size(), before);
}

TEST_F(Navigation, TheShownScreenLaysOutBelowTheBarWhileTheBarShows) {
  showStack(stack({a}));
  window->setSafeAreaInsets({47, 0, 34, 0});
  window->layoutIfNeeded();
  // The window's top inset of 47 plus the bar's height. Once the bar is hidden, the 47 alone is
  // left.
  EXPECT_EQ(a->view()->safeAreaInsets(), (EdgeInsets{47 + NavigationBar::kHeight, 0, 34, 0}));

  navigation->setNavigationBarHidden(true, false);
  window->layoutIfNeeded();
  EXPECT_EQ(a->view()->safeAreaInsets(), (EdgeInsets{47, 0, 34, 0}));

  // A pushed screen takes the room too, and the bar itself stays at the top.
  navigation->setNavigationBarHidden(false, false);
  navigation->pushViewController(b, false);
  window->layoutIfNeeded();
  EXPECT_EQ(b->view()->safeAreaInsets().top, 47 + NavigationBar::kHeight);
  // The bar's height is added for the screens in the stack, not for the navigation controller's
  // own view, which the bar belongs to.
  EXPECT_EQ(navigation->view()->safeAreaInsets().top, 47);
}

TEST_F(Navigation, ACompletedEdgeSwipePopsOnceAndReportsOneBackNavigation) {
  showStack(stack({a, b}));
  auto swipe = navigation->beginInteractivePop();
  ASSERT_NE(swipe, nullptr);
  ASSERT_NE(navigation->transitionCoordinator(), nullptr);
  EXPECT_TRUE(navigation->transitionCoordinator()->isInteractive());
  // Unlike a pop by code, the swipe does not send "b willMove(none)" at its start, because b stays
  // in the stack if the user cancels.
  EXPECT_EQ(*log, (Log{"a didLoad", "willShow a animated", "a willAppear", "b willDisappear"}));
  // Nothing is popped while the user drags.
  EXPECT_EQ(navigation->viewControllers(), stack({a, b}));
  // A second swipe cannot begin while the first one runs.
  EXPECT_EQ(navigation->beginInteractivePop(), nullptr);
  log->clear();

  swipe->update(0.6);
  // Far longer than the transition's 0.35 seconds: while the user drags, the clock does not end
  // it.
  advance(5);
  EXPECT_TRUE(log->empty());
  swipe->finish();
  // The drag covered 0.6 of the way, so the clock has 0.4 of the 0.35 seconds left, 0.14 seconds.
  advance(0.4 * 0.35);
  EXPECT_EQ(navigation->viewControllers(), stack({a}));
  // Both move calls for b come now, after its disappearance, once the pop is certain.
  EXPECT_EQ(*log, (Log{"a didAppear", "b didDisappear", "b willMove(none)", "b didMove(none)",
                       "didShow a animated"}));
  EXPECT_EQ(navigation->backNavigations, 1);
  EXPECT_EQ(b->view()->superview(), nullptr);
  EXPECT_EQ(navigation->transitionCoordinator(), nullptr);
}

TEST_F(Navigation, AnEdgeSwipeMovesTheScreensWithTheDragThenOnTheClock) {
  showStack(stack({a, b}));
  const double width = navigation->view()->bounds().width;
  auto swipe = navigation->beginInteractivePop();
  ASSERT_NE(swipe, nullptr);
  swipe->update(0.5);
  // The leaving screen follows the drag on the transition's curve (ease in
  // and out: half way at half the drag); the model is where it ends.
  EXPECT_NEAR(b->view()->presentationFrame().x, width / 2, 1e-6);
  // The model frame already holds the end position, one full width to the right, while the
  // presentation frame is half way.
  EXPECT_EQ(b->view()->frame().x, width);
  swipe->finish();
  // Half the way is left, so half the duration: 0.175 seconds.
  advance(0.5 * 0.35);
  EXPECT_EQ(b->view()->presentationFrame().x, width);
  EXPECT_EQ(a->view()->presentationFrame(), navigation->view()->bounds());
}

TEST_F(Navigation, ACancelledEdgeSwipePopsNothingAndReportsNoBackNavigation) {
  showStack(stack({a, b}));
  auto swipe = navigation->beginInteractivePop();
  ASSERT_NE(swipe, nullptr);
  swipe->update(0.3);
  CapturedWarnings warnings;
  navigation->pushViewController(c, false);  // refused while the user drags
  EXPECT_NE(warnings.text().find("swipes back"), std::string::npos);
  log->clear();

  swipe->cancel();
  // Cancelling runs back the 0.3 that was dragged, which takes 0.3 of 0.35 seconds, 0.105 seconds.
  advance(0.3 * 0.35);
  EXPECT_EQ(navigation->viewControllers(), stack({a, b}));
  // The swipe had already sent a willAppear and b willDisappear; cancelling sends the opposite
  // pair and then completes it, so that each controller's callbacks stay balanced.
  EXPECT_EQ(*log, (Log{"a willDisappear", "b willAppear", "a didDisappear", "b didAppear"}));
  EXPECT_EQ(navigation->backNavigations, 0);
  EXPECT_EQ(b->view()->frame(), navigation->view()->bounds());
  EXPECT_EQ(a->view()->superview(), nullptr);
  // The swipe never told b that it was leaving, so its parent link is untouched.
  EXPECT_EQ(b->parent(), navigation);

  // The stack takes changes again.
  navigation->pushViewController(c, false);
  EXPECT_EQ(navigation->topViewController(), c);
}

TEST_F(Navigation, TheVisibleControllerIsWhatTheNavigationControllerPresentsElseTheTop) {
  showStack(stack({a, b}));
  EXPECT_EQ(navigation->visibleViewController(), b);
  auto modal = std::make_shared<ViewController>();
  navigation->present(modal, false);
  EXPECT_EQ(navigation->visibleViewController(), modal);
}

// A stack let go of in the middle of a push or of the user's swipe back is
// freed with what was to end the transition (the clock, the swipe).
TEST_F(Navigation, AStackLetGoOfMidTransitionIsFreed) {
  for (const bool swiping : {false, true}) {
    SCOPED_TRACE(swiping ? "swiping back" : "pushing");
    auto top = std::make_shared<LoggingController>("top", log);
    showStack(stack({a}));
    // In the swiping pass the push is not animated: the swipe needs b's place filled by a settled
    // top, with no push still running.
    navigation->pushViewController(top, !swiping);
    std::shared_ptr<PercentDrivenInteractiveTransition> swipe;
    if (swiping) {
      swipe = navigation->beginInteractivePop();
      ASSERT_NE(swipe, nullptr);
      swipe->update(0.5);
    }
    // Weak pointers show whether the controllers are freed without keeping them alive themselves.
    const std::weak_ptr<ViewController> navigationGone = navigation;
    const std::weak_ptr<ViewController> topGone = top;
    const std::weak_ptr<ViewController> rootGone = a;
    // Every strong reference held by the fixture and the test is dropped here, the window and the
    // swipe included; one left over would make the checks below fail.
    navigation.reset();
    top.reset();
    a.reset();
    window.reset();
    swipe.reset();
    // In the pushing pass the running animation still holds its transition, and it goes with the
    // old clock.
    replaceClock();
    EXPECT_TRUE(navigationGone.expired());
    EXPECT_TRUE(topGone.expired());
    EXPECT_TRUE(rootGone.expired());
    // The next pass calls showStack again, which needs a new navigation controller with its
    // delegate and a new root.
    navigation = std::make_shared<BackReportingNavigation>(log);
    navigation->setDelegate(navigation);
    a = std::make_shared<LoggingController>("a", log);
  }
}

}  // namespace
}  // namespace platform::ui::controllers::testing
