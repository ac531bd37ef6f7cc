// The demo's classic flow walked with the keyboard alone, through the X
// server: from the start screen to onComplete with Tab, Shift+Tab, Space and
// typing, no pointer at all. On a kit screen Escape brings the leave alert
// (the exit item of the bar), Escape on the alert cancels it and the run
// goes on; Tab and Return on its actions leave the run.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "demo/tests/engine/keyboard_hand.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/input/window_elements.h"

namespace demo {
namespace {

namespace controllers = platform::ui::controllers;
using testing::KeyboardHand;
using testing::kKitPatience;
using testing::topmost;

class KeyboardWalk : public testing::DemoInXWindow {
 protected:
  void SetUp() override {
    DemoInXWindow::SetUp();
    open(startScreen.controller(), "keyboard-walk", 430, 860);
    ASSERT_TRUE(focusThroughX());
    auto options = desktopWalkOptions(desktop, kKitPatience);
    options.interruption = [this, windowGone = options.interruption] {
      if (auto gone = windowGone(); !gone.empty()) return gone;
      return recorded.received().empty() ? std::string()
                                         : "the run ended (" + recorded.received().front() + ")";
    };
    hand = std::make_unique<KeyboardHand>(
        *window, [this](const std::string& key) { keysThroughX({key}); },
        [this](const std::string& text) { return typeThroughX(text); }, kKitPatience);
    walker = std::make_unique<ScreenWalker>(*window, *hand, demoScreens(), options);
  }

  // The leave alert, once it shows and no transition runs.
  std::shared_ptr<controllers::AlertController> restingAlert() {
    std::shared_ptr<controllers::AlertController> alert;
    EXPECT_TRUE(pump([&] {
      alert = topmost<controllers::AlertController>(kit());
      return alert && !alert->transitionCoordinator();
    })) << "no leave alert";
    return alert;
  }

  bool alertGone() {
    return pump([&] {
      const auto root = kit();
      return root && !topmost<controllers::AlertController>(root) &&
             !root->presentedViewController();
    });
  }

  void startClassic() {
    const auto screen = walker->waitFor(kStartScreen);
    hand->press(*screen.locate(kStartClassicIdentifier));
    ASSERT_TRUE(pump([&] { return starts == 1; }));
  }

  std::unique_ptr<KeyboardHand> hand;
  std::unique_ptr<ScreenWalker> walker;
};

TEST_F(KeyboardWalk, TheClassicFlowFromTheStartScreenToOnComplete) {
  startClassic();
  const auto selection = walker->waitFor(kSelectionScreen);

  // Escape takes the bar's exit item; Escape on its alert takes the cancel
  // action, and the screen stays.
  keysThroughX({"Escape"});
  ASSERT_TRUE(restingAlert());
  keysThroughX({"Escape"});
  ASSERT_TRUE(alertGone());
  // Once more, and the alert's cancel action taken with Tab and Space.
  keysThroughX({"Escape"});
  ASSERT_TRUE(restingAlert());
  hand->press("the alert's cancel action",
              [](const platform::ui::WindowElement& element) { return element.cancels; });
  ASSERT_TRUE(alertGone());
  EXPECT_EQ(walker->waitFor(kSelectionScreen).controller, selection.controller);
  EXPECT_TRUE(recorded.received().empty());

  std::vector<std::string> screens;
  const auto shown = [&](const std::string& name) { screens.push_back(name); };
  walkDemoModule(*walker, shown);
  // The engine's page content is not among the window's elements, so Tab
  // cannot reach it: the page's Continue is pressed by its own script.
  walkPages(*walker, 1, shown);
  EXPECT_EQ(screens, (std::vector<std::string>{"selection", "search", "primer", "camera", "sheet",
                                               "page-1"}));
  EXPECT_EQ(walker->problems(), std::vector<std::string>{});

  ASSERT_TRUE(pump([&] { return !recorded.received().empty(); }));
  ASSERT_EQ(recorded.received().size(), 1u);
  EXPECT_EQ(recorded.received().front().rfind("complete", 0), 0u) << recorded.received().front();
  EXPECT_EQ(starts, 1);
  EXPECT_GT(hand->focusMoves(), 0);
  EXPECT_TRUE(pointerEvents().empty()) << "the walk used the pointer";
}

TEST_F(KeyboardWalk, TheLeaveAlertsExitTakenWithTabAndReturnEndsTheRun) {
  startClassic();
  walker->waitFor(kSelectionScreen);
  keysThroughX({"Escape"});
  ASSERT_TRUE(restingAlert());
  hand->press(
      "the alert's exit action",
      [](const platform::ui::WindowElement& element) {
        return element.identifier == "exit-confirm";
      },
      "Return");
  ASSERT_TRUE(pump([&] { return !recorded.received().empty() && !kit(); }));
  EXPECT_EQ(recorded.received().front().rfind("exit", 0), 0u) << recorded.received().front();
  // Back on the start screen, which the keyboard reaches again.
  const auto elements = platform::ui::windowElements(*window);
  EXPECT_TRUE(std::any_of(elements.begin(), elements.end(), [](const auto& element) {
    return element.identifier == kStartClassicIdentifier && element.takesFocus();
  }));
  EXPECT_TRUE(pointerEvents().empty()) << "the walk used the pointer";
}

}  // namespace
}  // namespace demo
