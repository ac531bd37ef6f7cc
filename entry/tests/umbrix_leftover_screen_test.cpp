// A run that ends while something of the kit is up over its step (the leave
// alert, a modal, a screen on the kit's root): however it ends, nothing of
// the kit stays in the window, and the application's own button under it
// takes the first click through the window's input.
// Transitions run on a virtual clock; the run reaches the local service on
// threads of its own, so the test waits for its callbacks themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Core/runtime/navigation_middleware_protocol.h"
#include "Core/runtime/root_view.h"
#include "entry/tests/umbrix_test_support.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/input/window_inspector.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace umbrix::leftover_screen_test {
namespace {

using platform::ui::controllers::AlertController;
using platform::ui::controllers::HostingController;
using platform::ui::controllers::testing::CapturedWarnings;
using testing::EntryRig;
using testing::Face;
using testing::ModalPresentationStyle;
using testing::ViewController;

// How the run ends while something is up.
enum class Ending { complete, error, newStart };
// What is up over the step as it ends.
enum class Up { leaveAlert, leaveAlertInTheResultsTurn, modal, onTheRoot, nothing };

struct Row {
  std::string name;
  Ending ending;
  Up up;
  // The test holds what is up, as a module or a closure of the host may.
  bool held = false;
};

class LeftoverScreen : public testing::EntryWindowTest, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    EntryWindowTest::SetUp();
    host = std::make_shared<HostingController>(
        platform::ui::Button([this] { ++hostTaps; }, platform::ui::Text("Verify"))
            .accessibilityIdentifier("host-button"));
    // The face step shows a screen of its own, with the bar's exit.
    rig.face->root = [] {
      return core::RootView::viewController(std::make_shared<ViewController>());
    };
    rig.window->setRootViewController(host);
    rig.window->layoutIfNeeded();
    const auto button = platform::ui::WindowInspector(*rig.window).find("host-button");
    ASSERT_TRUE(button.has_value());
    hostButton = button->frame.center();
  }

  // `ended` runs in the callback, before the outcome is noted.
  void start(std::shared_ptr<const portica::SdkParameters> parameters,
             std::function<void()> ended = {}) {
    std::make_shared<Umbrix>(std::move(parameters), rig.callbacks(std::move(ended)))
        ->start(*host, ModalPresentationStyle::fullScreen, true);
  }

  std::shared_ptr<ViewController> kitScreen() const { return host->presentedViewController(); }

  // Until the run has reached the face step and waits there with a box of
  // its own (not one of an earlier run's).
  bool reachedFace(const std::shared_ptr<core::SDKCaptureModuleBase::Continuation>& earlier = {}) {
    return pumpUntil([&] {
      const auto box = rig.face->continuation();
      return box && box != earlier && step();
    });
  }

  // The step's navigation controller: the kit's root shows it.
  std::shared_ptr<platform::ui::controllers::NavigationController> step() const {
    const auto middleware = rig.face->navigationMiddleware();
    const auto root = kitScreen();
    if (!middleware || !root) return nullptr;
    for (const auto& child : root->children()) {
      if (auto navigation =
              std::dynamic_pointer_cast<platform::ui::controllers::NavigationController>(child))
        return navigation;
    }
    return nullptr;
  }

  // Taps the bar's exit item through the window and waits for the alert.
  std::shared_ptr<AlertController> tapExit() {
    tapInWindow(*rig.window, "exit");
    std::shared_ptr<AlertController> alert;
    pumpUntil([&] {
      const auto navigation = step();
      alert =
          navigation
              ? std::dynamic_pointer_cast<AlertController>(navigation->presentedViewController())
              : nullptr;
      return alert != nullptr;
    });
    settle();
    return alert;
  }

  // Every view the window holds apart from the application's own screen.
  std::size_t foreignViewsInWindow() const {
    std::size_t foreign = 0;
    for (const auto& view : rig.window->subviews()) {
      if (view != host->view()) ++foreign;
    }
    return foreign;
  }

  // Puts up what the row says over the step; the run is at its face step.
  std::weak_ptr<ViewController> putUp(Up what) {
    std::weak_ptr<ViewController> up;
    switch (what) {
      case Up::leaveAlert:
        up = tapExit();
        break;
      case Up::modal: {
        auto modal = std::make_shared<ViewController>();
        up = modal;
        rig.face->navigationMiddleware()->present(modal, false, true, nullptr);
        settle();
        break;
      }
      case Up::onTheRoot: {
        auto screen = std::make_shared<ViewController>();
        screen->setModalPresentationStyle(ModalPresentationStyle::overFullScreen);
        up = screen;
        kitScreen()->present(screen, true);
        // Still sliding in as the run ends.
        advance(0.1);
        break;
      }
      case Up::leaveAlertInTheResultsTurn:
      case Up::nothing:
        break;
    }
    if (what != Up::nothing && what != Up::leaveAlertInTheResultsTurn) {
      EXPECT_FALSE(up.expired());
    }
    return up;
  }

  // Ends the run as the row says (with a person's tap on exit in the same
  // turn where it says so).
  void endRun(const Row& row) {
    switch (row.ending) {
      case Ending::complete:
        rig.face->continuation()->resume(core::testing::nativeOutput(core::testing::faceOutput()));
        break;
      case Ending::error:
        rig.face->continuation()->resume(
            std::make_exception_ptr(std::runtime_error("camera lost")));
        break;
      case Ending::newStart:
        rig.face->script = Face::passes;
        start(rig.classicRun());
        runMainQueueTurn();
        EXPECT_EQ(foreignViewsInWindow(), 1u) << "the new run's screen alone";
        return;
    }
    // A person's tap on exit in the same turn as the module's result.
    if (row.up == Up::leaveAlertInTheResultsTurn) tapInWindow(*rig.window, "exit");
  }

  EntryRig rig;
  std::shared_ptr<HostingController> host;
  platform::ui::Point hostButton;
  int hostTaps = 0;
};

TEST_P(LeftoverScreen, NothingOfTheKitStaysAndTheHostsButtonTakesTheFirstClick) {
  const auto& row = GetParam();
  start(rig.classicRun());
  ASSERT_TRUE(reachedFace());
  settle();

  const auto up = putUp(row.up);
  const auto held = row.held ? up.lock() : nullptr;
  endRun(row);
  // A new start ends the run before as left, then the new run completes.
  const std::vector<std::string> expected =
      row.ending == Ending::newStart
          ? std::vector<std::string>{"exit UserExit", "complete"}
          : std::vector<std::string>{row.ending == Ending::error ? "error genericException"
                                                                 : "complete"};
  ASSERT_TRUE(pumpUntil([&] { return rig.outcomes().size() >= expected.size(); }));
  // The kit's screen leaves by the application's next turn.
  runMainQueueTurn();
  const auto leaving = kitScreen();
  EXPECT_TRUE(!leaving || leaving->isBeingDismissed()) << "the kit's screen is not leaving";
  settle();

  EXPECT_EQ(rig.outcomes(), expected);
  EXPECT_EQ(kitScreen(), nullptr);
  EXPECT_EQ(foreignViewsInWindow(), 0u) << "something of the kit is still in the window";
  if (const auto shown = up.lock()) {
    EXPECT_EQ(shown->presentingViewController(), nullptr) << "still presented";
    EXPECT_TRUE(!shown->isViewLoaded() || !shown->view()->window()) << "still in the window";
  }
  EXPECT_TRUE(platform::ui::WindowInspector(*rig.window).tapAt(hostButton));
  EXPECT_EQ(hostTaps, 1) << "the application's button did not take the first click";
}

const std::vector<Row> rows{
    {"CompleteUnderTheLeaveAlert", Ending::complete, Up::leaveAlert},
    {"CompleteWithExitTappedInTheResultsTurn", Ending::complete, Up::leaveAlertInTheResultsTurn},
    {"CompleteUnderAModal", Ending::complete, Up::modal},
    {"CompleteUnderAScreenOnTheRoot", Ending::complete, Up::onTheRoot},
    {"CompleteWithNothingUp", Ending::complete, Up::nothing},
    {"ErrorUnderTheLeaveAlert", Ending::error, Up::leaveAlert},
    {"ErrorWithExitTappedInTheResultsTurn", Ending::error, Up::leaveAlertInTheResultsTurn},
    {"ErrorUnderAModal", Ending::error, Up::modal},
    {"ErrorUnderAScreenOnTheRoot", Ending::error, Up::onTheRoot},
    {"ErrorWithNothingUp", Ending::error, Up::nothing},
    {"NewStartUnderTheLeaveAlert", Ending::newStart, Up::leaveAlert},
    {"NewStartUnderAModal", Ending::newStart, Up::modal},
    {"NewStartUnderAScreenOnTheRoot", Ending::newStart, Up::onTheRoot},
    {"NewStartWithNothingUp", Ending::newStart, Up::nothing},
    {"CompleteUnderTheLeaveAlertHeldByTheTest", Ending::complete, Up::leaveAlert, true},
    {"CompleteUnderAModalHeldByTheTest", Ending::complete, Up::modal, true},
    {"ErrorUnderTheLeaveAlertHeldByTheTest", Ending::error, Up::leaveAlert, true},
    {"NewStartUnderTheLeaveAlertHeldByTheTest", Ending::newStart, Up::leaveAlert, true},
};

INSTANTIATE_TEST_SUITE_P(Table, LeftoverScreen, ::testing::ValuesIn(rows), kit::testing::RowName());

// The rows whose run ends by itself: after a new start the new run's screen
// stays, and the host's own screen is refused over it.
std::vector<Row> rowsEndingByThemselves() {
  std::vector<Row> kept;
  std::ranges::copy_if(rows, std::back_inserter(kept),
                       [](const Row& row) { return row.ending != Ending::newStart; });
  return kept;
}

// As a host does when a run ends: from the callback it posts a screen of its
// own to the main queue, on the presenter it gave the kit.
class HostScreenAfterTheRun : public LeftoverScreen {};

TEST_P(HostScreenAfterTheRun, PostedFromTheCallbackIsShownWhateverWasUp) {
  const auto& row = GetParam();
  CapturedWarnings warnings;
  const auto own = std::make_shared<ViewController>();
  const auto accepted = std::make_shared<std::optional<bool>>();
  start(rig.classicRun(), [host = host, own, accepted] {
    platform::mainQueue()->async([host, own, accepted] { *accepted = host->present(own, true); });
  });
  ASSERT_TRUE(reachedFace());
  settle();
  const auto held = row.held ? putUp(row.up).lock() : nullptr;
  endRun(row);
  ASSERT_TRUE(pumpUntil([&] { return accepted->has_value(); }));
  settle();

  EXPECT_EQ(*accepted, true) << warnings.text();
  EXPECT_EQ(host->presentedViewController(), own);
  EXPECT_EQ(own->appearance(), ViewController::Appearance::appeared);
  EXPECT_EQ(foreignViewsInWindow(), 1u) << "something of the kit is still in the window";
}

INSTANTIATE_TEST_SUITE_P(Table, HostScreenAfterTheRun,
                         ::testing::ValuesIn(rowsEndingByThemselves()), kit::testing::RowName());

// The host keeps its module: the alert of a run that ended can never end
// the next one, even were its Leave reached.
TEST_F(LeftoverScreen, AnEndedRunsLeaveAlertDoesNothingToTheNextRun) {
  start(rig.classicRun());
  ASSERT_TRUE(reachedFace());
  settle();
  const auto alert = tapExit();
  ASSERT_NE(alert, nullptr);
  rig.face->continuation()->resume(core::testing::nativeOutput(core::testing::faceOutput()));
  ASSERT_TRUE(pumpUntil([&] { return rig.outcomes().size() == 1; }));
  settle();

  const auto first = rig.face->continuation();
  start(rig.classicRun());
  ASSERT_TRUE(reachedFace(first));
  settle();
  const auto& actions = alert->actions();
  const auto leave = std::ranges::find_if(actions, [](const auto& action) {
    return action->accessibilityIdentifier() == "exit-confirm";
  });
  ASSERT_NE(leave, actions.end());
  // Its handler runs once the alert is gone, on a later turn.
  ASSERT_TRUE(alert->triggerAction(static_cast<std::size_t>(leave - actions.begin())));
  settle();
  EXPECT_EQ(rig.outcomes(), std::vector<std::string>{"complete"}) << "the next run was ended";

  rig.face->continuation()->resume(core::testing::nativeOutput(core::testing::faceOutput()));
  ASSERT_TRUE(pumpUntil([&] { return rig.outcomes().size() == 2; }));
  EXPECT_EQ(rig.outcomes(), (std::vector<std::string>{"complete", "complete"}));
}

}  // namespace
}  // namespace umbrix::leftover_screen_test
