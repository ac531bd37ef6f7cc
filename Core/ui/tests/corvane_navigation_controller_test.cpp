// The kit's navigation controller: the loading placeholder until the first
// screen, the modal form, one callback per completed back step (the back
// button, a pop, a finished swipe; never a cancelled one), its fixed answers
// and the constructors it refuses; and the bar hider inside a pushed screen.

#include "Core/ui/presentation/corvane_navigation_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "Core/ui/components/navigation_bar_items_hider.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/percent_driven_interactive_transition.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/input/window_inspector.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace controllers = platform::ui::controllers;
namespace ui = platform::ui;
using controllers::HostingController;
using controllers::ViewController;
using controllers::Window;

// Only the bool form: the kit builds its controllers in code.
static_assert(std::is_constructible_v<CorvaneNavigationController, bool>);
// There is no default form, so the code that makes a controller has to say whether it is the modal
// one.
static_assert(!std::is_default_constructible_v<CorvaneNavigationController>);
// A first screen cannot be handed to the constructor; it has to arrive through a push or
// setViewControllers, the two ways the placeholder rows try.
static_assert(
    !std::is_constructible_v<CorvaneNavigationController, std::shared_ptr<ViewController>>);
static_assert(!std::is_copy_constructible_v<CorvaneNavigationController>);

// Wraps a single text in a hosting controller, enough to serve as a screen that can be told from
// others by its title.
std::shared_ptr<HostingController> screenTitled(const std::string& title) {
  return std::make_shared<HostingController>(ui::Text(title));
}

// Holds a non-modal controller and the window it is shown in. GoogleTest makes a new fixture for
// each test, so no stack, callback or window carries over from one to the next.
class CorvaneNavigationTest : public controllers::testing::ControllerTest {
 public:
  // Lets transitions end and their completions run.
  void settle() {
    // The order counts: time has to pass before transitions end, the queue turn then runs their
    // completions, and the layout comes last so that it sees the hierarchy they leave.
    advance(1);
    runMainQueueTurn();
    // Tests may settle before anything is shown, when there is no window yet.
    if (window) window->layoutIfNeeded();
  }
  void showNavigation() {
    window = show(navigation);
    window->layoutIfNeeded();
  }
  bool showsPlaceholder() const {
    // Being a child is not enough: the placeholder's view must also be loaded, sit directly in the
    // navigation view and be in a window. isViewLoaded() is asked before view(), so an unloaded
    // controller is never asked for its view here.
    const auto& loading = navigation->loadingScreen();
    return loading->parent() == navigation && loading->isViewLoaded() &&
           loading->view()->superview() == navigation->view() && loading->view()->window();
  }

  std::shared_ptr<CorvaneNavigationController> navigation =
      std::make_shared<CorvaneNavigationController>(false);
  // Null until a test shows something; tests with another root controller assign it themselves.
  std::shared_ptr<Window> window;
};

struct PlaceholderRow {
  std::string name;
  // Puts the module's first screen in place, around showing the controller.
  std::function<void(CorvaneNavigationTest&, std::shared_ptr<ViewController>)> first;
};

// The base fixture is already a GoogleTest test class, so only the parameter interface is added.
// TestWithParam would bring in a second test base.
class CorvaneNavigationPlaceholder : public CorvaneNavigationTest,
                                     public ::testing::WithParamInterface<PlaceholderRow> {};

TEST_P(CorvaneNavigationPlaceholder, ShowsTheLoadingScreenUntilTheFirstScreenForGood) {
  auto first = screenTitled("First");
  // The row decides both how the first screen arrives and whether that happens before or after the
  // controller is shown. The checks that follow are the same for all rows.
  GetParam().first(*this, first);
  settle();
  const auto& loading = navigation->loadingScreen();
  EXPECT_FALSE(showsPlaceholder());
  // showsPlaceholder() is already false when just one of its conditions fails, so the removal from
  // the parent is checked on its own.
  EXPECT_EQ(loading->parent(), nullptr);
  EXPECT_EQ(navigation->topViewController(), first);
  EXPECT_TRUE(first->view()->window());
  // Hidden from the screen reader from the moment the screen was to show.
  ASSERT_TRUE(loading->isViewLoaded());
  EXPECT_TRUE(loading->view()->accessibilityElementsHidden());

  // Later screens do nothing more to it.
  navigation->pushViewController(screenTitled("Second"), true);
  settle();
  EXPECT_EQ(loading->parent(), nullptr);
  EXPECT_FALSE(loading->view()->superview());
  // Two screens after one more push: the loading screen was never counted in the stack.
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    FirstScreens, CorvaneNavigationPlaceholder,
    ::testing::Values(
        PlaceholderRow{"PushedOnceShown",
                       [](CorvaneNavigationTest& t, std::shared_ptr<ViewController> first) {
                         t.showNavigation();
                         // This push is animated, so the loading screen is only expected to be
                         // gone after the test body has settled.
                         t.navigation->pushViewController(std::move(first), true);
                       }},
        // The module's middleware sets its root screen, maybe before the
        // runtime shows the controller.
        PlaceholderRow{"SetBeforeItShows",
                       [](CorvaneNavigationTest& t, std::shared_ptr<ViewController> first) {
                         t.navigation->setViewControllers({std::move(first)}, false);
                         t.showNavigation();
                       }},
        PlaceholderRow{"SetOnceShown",
                       [](CorvaneNavigationTest& t, std::shared_ptr<ViewController> first) {
                         t.showNavigation();
                         t.navigation->setViewControllers({std::move(first)}, false);
                       }}),
    kit::testing::RowName());

TEST_F(CorvaneNavigationTest, AModulesControllerWaitsOnTheLoadingScreenWithoutABar) {
  showNavigation();
  settle();
  // Still there after settling: passing time alone does not remove the placeholder, only a first
  // screen does.
  EXPECT_TRUE(showsPlaceholder());
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_FALSE(navigation->isModalInPresentation());
  const auto& loading = navigation->loadingScreen()->view();
  EXPECT_EQ(loading->frame(), navigation->view()->bounds());
  // While it is the only content it stays open to the screen reader, the opposite of its state
  // once a first screen has arrived.
  EXPECT_FALSE(loading->accessibilityElementsHidden());
  // It follows the controller's size.
  navigation->view()->setFrame({0, 0, 300, 500});
  // The new size reaches the placeholder through layout, so a layout pass has to run before the
  // frames are compared.
  window->layoutIfNeeded();
  EXPECT_EQ(loading->frame(), (ui::Rect{0, 0, 300, 500}));
}

TEST_F(CorvaneNavigationTest, TheModalFormShowsNoPlaceholderAndCannotBeSwipedAway) {
  // A modal needs a controller in a window to present it, so a plain one is shown in place of the
  // fixture's navigation controller.
  auto presenter = std::make_shared<ViewController>();
  window = show(presenter);
  auto modal = std::make_shared<CorvaneNavigationController>(true);
  modal->setViewControllers({screenTitled("Help")}, false);
  // A page sheet can normally be dismissed by swiping down, which makes it the style where the
  // refusal shows.
  modal->setModalPresentationStyle(controllers::ModalPresentationStyle::pageSheet);
  presenter->present(modal, false);
  settle();
  EXPECT_TRUE(modal->presentsModal());
  EXPECT_TRUE(modal->isModalInPresentation());
  EXPECT_FALSE(modal->isNavigationBarHidden());
  EXPECT_EQ(modal->loadingScreen()->parent(), nullptr);
  // Not merely detached: the modal form never even loads the loading screen's view.
  EXPECT_FALSE(modal->loadingScreen()->isViewLoaded());
  ASSERT_NE(modal->presentationController(), nullptr);
  EXPECT_FALSE(modal->presentationController()->swipeToDismiss());
  settle();
  // The modal must still be up after more time has passed.
  EXPECT_EQ(presenter->presentedViewController(), modal);
}

// One completed back step, one callback.
struct BackStepRow {
  std::string name;
  // How many screens are on the stack before the step; depthAfter is the number expected once it
  // has settled.
  std::size_t depth;
  // Gets the live counter as well, so that a step can check it midway, as the swipes do.
  std::function<void(CorvaneNavigationTest&, int& calls)> step;
  int calls;
  std::size_t depthAfter;
};

class CorvaneNavigationBackSteps : public CorvaneNavigationTest,
                                   public ::testing::WithParamInterface<BackStepRow> {};

TEST_P(CorvaneNavigationBackSteps, CallTheCallbackOncePerCompletedStep) {
  std::vector<std::shared_ptr<ViewController>> stack;
  for (std::size_t i = 0; i < GetParam().depth; ++i)
    stack.push_back(screenTitled("Screen " + std::to_string(i)));
  // As a module's middleware does: the stack and the bar once it shows.
  showNavigation();
  navigation->setViewControllers(stack, false);
  // The non-modal form starts with its bar hidden. Without this line the row that taps the back
  // button would have no button to find.
  navigation->setNavigationBarHidden(false, false);
  settle();
  int calls = 0;
  // Set only after the stack is in place and settled, so that building it cannot add to the count.
  navigation->onDidPopViewController = [&calls] { ++calls; };

  GetParam().step(*this, calls);
  // The count is read only after the transition has ended, because a step is reported on
  // completion and not when it starts.
  settle();
  EXPECT_EQ(calls, GetParam().calls);
  EXPECT_EQ(navigation->viewControllers().size(), GetParam().depthAfter);
}

// A swipe from the edge, reported only once it completes.
std::function<void(CorvaneNavigationTest&, int&)> swipe(bool finishes) {
  // The flag is captured by value because the step runs long after swipe() has returned.
  return [finishes](CorvaneNavigationTest& t, int& calls) {
    auto interaction = t.navigation->beginInteractivePop();
    // A failed assertion here leaves only this step; the test body still goes on to its own
    // checks.
    ASSERT_NE(interaction, nullptr);
    // Both kinds of swipe get equally far, so the outcome depends on the closing call alone:
    // finish() takes the stack from 2 to 1 with one callback, cancel() leaves it at 2 with none.
    interaction->update(0.6);
    EXPECT_EQ(calls, 0) << "reported at the swipe's start";
    if (finishes) {
      interaction->finish();
    } else {
      interaction->cancel();
    }
  };
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CorvaneNavigationBackSteps,
    ::testing::Values(BackStepRow{"TheBackButton", 2,
                                  [](CorvaneNavigationTest& t, int&) {
                                    ui::WindowInspector inspector(*t.window);
                                    const auto back = inspector.findLabel("Back");
                                    ASSERT_TRUE(back.has_value());
                                    EXPECT_TRUE(inspector.tap(*back));
                                  },
                                  1, 1},
                      BackStepRow{"APopInCode", 3,
                                  [](CorvaneNavigationTest& t, int&) {
                                    // From three screens to two: a pop takes one screen off and is
                                    // reported once.
                                    EXPECT_NE(t.navigation->popViewController(true), nullptr);
                                  },
                                  1, 2},
                      BackStepRow{"APopOfTheRootAlone", 1,
                                  [](CorvaneNavigationTest& t, int&) {
                                    // The root cannot be popped: the call returns null, the stack
                                    // keeps its one screen and nothing is reported.
                                    EXPECT_EQ(t.navigation->popViewController(true), nullptr);
                                  },
                                  0, 1},
                      BackStepRow{"ACompletedSwipe", 2, swipe(true), 1, 1},
                      BackStepRow{"ACancelledSwipe", 2, swipe(false), 0, 2}),
    kit::testing::RowName());

TEST_F(CorvaneNavigationTest, KeepsToPortraitAndLetsTheVisibleScreenChooseTheStatusBar) {
  EXPECT_FALSE(navigation->presentsModal());
  EXPECT_FALSE(navigation->shouldAutorotate());
  EXPECT_EQ(navigation->preferredInterfaceOrientationForPresentation(),
            controllers::InterfaceOrientation::portrait);
  EXPECT_EQ(navigation->preferredStatusBarStyle(), controllers::StatusBarStyle::lightContent);
  // With an empty stack there is no screen to ask, so the controller's own light style is the one
  // that counts.
  EXPECT_EQ(navigation->childViewControllerForStatusBarStyle(), nullptr);

  auto first = screenTitled("First");
  navigation->setViewControllers({first}, false);
  showNavigation();
  EXPECT_EQ(navigation->childViewControllerForStatusBarStyle(), first);
  auto presented = std::make_shared<ViewController>();
  navigation->present(presented, false);
  settle();
  // A presented controller takes over from the top of the stack, although "First" is still there
  // below it.
  EXPECT_EQ(navigation->childViewControllerForStatusBarStyle(), presented);
}

// Whether the screen asks for the bar to be hidden, changed from outside.
struct HiderFlag {
  // Points to an optional owned by the test and filled when the body runs. The tests declare it
  // before the screen, so it outlives the view that writes to it.
  std::optional<ui::State<bool>>* flag;
  bool initial;
  ui::View body() const {
    // The initial value counts only once. After the test sets the flag to false, the next run of
    // the body reads false and passes that on to the hider.
    auto hidden = ui::useState(initial);
    *flag = hidden;
    return ui::VStack({ui::Text("Allow the camera")})
        .background(NavigationBarItemsHider{.isHidden = hidden.get()});
  }
};

// Finds the platform view behind the hider, or null when the tree has no such node. The pointer
// owns nothing and is good only while the screen keeps the view.
NavigationBarItemsHider::HiderView* hiderView(HostingController& screen) {
  auto* node = ui::testing::findFirst(*screen.tree()->root(), "PlatformView");
  if (node == nullptr) return nullptr;
  return ui::PlatformViewImpl<NavigationBarItemsHider>::platformView(*node).get();
}

int barAnimations() {
  const auto running = controllers::runningAnimations();
  // Bar animations are told from other running ones by their duration alone. The cast is there
  // because count_if returns a wider signed type.
  return static_cast<int>(std::count_if(running.begin(), running.end(), [](const auto& animation) {
    return animation.options.duration == controllers::NavigationController::kBarAnimationDuration;
  }));
}

TEST_F(CorvaneNavigationTest, AHiderInAPushedScreenHidesTheBarOnceItIsInTheWindow) {
  navigation->setViewControllers({screenTitled("Start")}, false);
  // The bar has to be visible at first, or finding it hidden later would prove nothing about the
  // hider.
  navigation->setNavigationBarHidden(false, false);
  showNavigation();
  settle();

  std::optional<ui::State<bool>> flag;
  auto screen = std::make_shared<HostingController>(HiderFlag{&flag, true});
  // Pushed without animation, so that an animation counted further down could only come from the
  // change to the bar.
  navigation->pushViewController(screen, false);
  // Made with the request waiting for a window.
  auto* hider = hiderView(*screen);
  ASSERT_NE(hider, nullptr);
  EXPECT_EQ(hider->pendingHidden, std::optional<bool>(true));

  // The screen layer lays the window out and mounts the view in the screen.
  (void)ui::paintWindow(*window);
  EXPECT_TRUE(hider->window());
  // Entering the window applies the waiting request: the controller and its bar both report
  // hidden, the request is cleared and nothing is animated.
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_TRUE(navigation->navigationBar().isHidden());
  EXPECT_EQ(hider->pendingHidden, std::nullopt);
  EXPECT_EQ(barAnimations(), 0);

  // In the window, a change reaches the bar at once.
  flag->set(false);
  // Setting the flag only changes the state; the update runs the body again and carries the new
  // value to the hider.
  screen->tree()->update();
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  EXPECT_EQ(hider->pendingHidden, std::nullopt);
  EXPECT_EQ(barAnimations(), 0);
}

TEST_F(CorvaneNavigationTest, AHiderWithoutANavigationControllerChangesNothing) {
  std::optional<ui::State<bool>> flag;
  auto screen = std::make_shared<HostingController>(HiderFlag{&flag, true});
  // The hosting controller is the window's root here, with no navigation controller above it.
  window = show(screen);
  (void)ui::paintWindow(*window);
  auto* hider = hiderView(*screen);
  ASSERT_NE(hider, nullptr);
  EXPECT_TRUE(hider->window());
  // Applied on entering the window, where no bar was found: nothing waits.
  EXPECT_EQ(hider->pendingHidden, std::nullopt);
  // A view made from a frame waits for nothing.
  EXPECT_EQ(NavigationBarItemsHider::HiderView({0, 0, 10, 10}).pendingHidden, std::nullopt);
}

TEST_F(CorvaneNavigationTest, AHiderSaysNothingToTheScreenReader) {
  std::optional<ui::State<bool>> flag;
  auto screen = std::make_shared<HostingController>(HiderFlag{&flag, false});
  window = show(screen);
  const auto elements = ui::readingOrder(*screen->tree()->root());
  // The text is the only element, so the view in its background adds none. The assertion also
  // guards the access to the first element.
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].label, "Allow the camera");
}

}  // namespace
}  // namespace core
