// The demo's flows walked with the keyboard alone, through the X server:
// from the start screen to onComplete with Tab, Shift+Tab, Space, Return and
// typing, no pointer at all. The demo opens with its classic button
// focused. On each hosted page ten Tabs and ten Shift+Tabs each leave the
// keyboard on something that shows it has it (a ring on screen, in the
// page's ring colour), and Return on Continue ends the page. On a kit
// screen Escape brings the leave alert (the exit item of the bar), Escape
// on the alert cancels it and the run goes on, the focus back where it
// was; Tab and Return on its actions leave the run. After a flow walked by
// clicks, the keyboard is on the start screen's button clicked last.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/clicking_hand.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "demo/tests/engine/keyboard_hand.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input/window_elements.h"
#include "tests/support/snapshot.h"

namespace demo {
namespace {

namespace controllers = platform::ui::controllers;
using testing::KeyboardHand;
using testing::kKitPatience;
using testing::PageFocus;
using testing::topmost;

// "rgb(53, 99, 233)" or "rgba(53, 132, 228, 0.8)" as an opaque pixel, the
// translucent laid over `under`.
std::optional<platform::ui::Pixel> parseColour(const std::string& text,
                                               const platform::ui::Pixel& under = {0, 0, 0, 255}) {
  int red = 0;
  int green = 0;
  int blue = 0;
  double alpha = 1;
  if (std::sscanf(text.c_str(), "rgb(%d, %d, %d)", &red, &green, &blue) != 3 &&
      std::sscanf(text.c_str(), "rgba(%d, %d, %d, %lf)", &red, &green, &blue, &alpha) != 4) {
    return std::nullopt;
  }
  const auto over = [alpha](int top, std::uint8_t bottom) {
    return static_cast<std::uint8_t>(std::lround(top * alpha + bottom * (1 - alpha)));
  };
  return platform::ui::Pixel{over(red, under.red), over(green, under.green), over(blue, under.blue),
                             255};
}

using kit::testing::contrast;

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
    hand = std::make_unique<TouringHand>(*this);
    walker = std::make_unique<ScreenWalker>(*window, *hand, demoScreens(), options);
    walkOptions = options;
  }

  // What has the keyboard: its identifier, else its label.
  std::string focusedName() {
    const auto focused = platform::ui::keyboardFocusedElement(*window);
    if (!focused) return "";
    return focused->identifier.empty() ? focused->label : focused->identifier;
  }

  // Kept where KIT_KEYBOARD_WALK_SCREENSHOTS names a folder.
  void saveScreenshot(const std::string& name) {
    if (const char* folder = std::getenv("KIT_KEYBOARD_WALK_SCREENSHOTS")) {
      const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
      desktop->writeScreenshot(std::filesystem::path(folder) /
                               (std::string(test->name()) + "-" + name + ".png"));
    }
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

  // A native screen as it appears: a control of its own (the one marked
  // `identifier`, when given) has the keyboard, its ring on screen in the
  // control's tint. Noted as "screen: control"; the screen is saved where
  // KIT_KEYBOARD_WALK_SCREENSHOTS names a folder.
  void focusedAsItAppears(const std::string& name, const char* identifier = nullptr) {
    std::optional<platform::ui::WindowElement> focused;
    ASSERT_TRUE(pump([&] {
      focused = platform::ui::keyboardFocusedElement(*window);
      return focused.has_value();
    })) << name
        << ": nothing has the keyboard";
    if (identifier) {
      EXPECT_EQ(focused->identifier, identifier) << name;
    }
    EXPECT_TRUE(pump([&] { return ringed(*focused); }))
        << name << ": no ring shows around \"" << focused->label << "\"";
    focusedOnAppearing.push_back(name + ": " + focused->label);
    saveScreenshot(name);
  }

  // Whether the screen shows the element's ring in its tint across its left
  // edge (outside the control, or just inside an alert's card).
  bool ringed(const platform::ui::WindowElement& element) {
    const auto tint = kit::testing::opaquePixel(element.tint);
    const auto shot = screenshot();
    const int y = static_cast<int>(element.frame.midY());
    for (int x = static_cast<int>(element.frame.x) - 5; x <= element.frame.x + 5; ++x) {
      if (x >= 0 && x < shot.pixelWidth() && kit::testing::pixelNear(shot.pixel(x, y), tint, 40))
        return true;
    }
    return false;
  }

  // Back on the start screen once the run ended: the control that started
  // it has the keyboard again, ringed.
  void startScreenFocusedOn(const char* identifier) {
    ASSERT_TRUE(pump([&] { return !kit(); }));
    focusedAsItAppears("start", identifier);
  }

  bool alertGone() {
    return pump([&] {
      const auto root = kit();
      return root && !topmost<controllers::AlertController>(root) &&
             !root->presentedViewController();
    });
  }

  // Notes each screen of the walk as it shows, with the keyboard's moves so
  // far; a native one is looked at as it appears.
  ScreenShown shown() {
    return [this](const std::string& name) {
      screens.push_back(name);
      moves.push_back(hand->focusMoves());
      if (!name.starts_with("page")) focusedAsItAppears(name);
    };
  }

  void startClassic() { startFlow(kStartClassicIdentifier); }

  void startFlow(const char* identifier) {
    const auto screen = walker->waitFor(kStartScreen);
    hand->press(*screen.locate(identifier));
    ASSERT_TRUE(pump([&] { return starts == 1; }));
  }

  // Before it presses a page's element: ten Tabs, then ten Shift+Tabs, each
  // leaving the keyboard on something that shows a ring on screen.
  class TouringHand final : public KeyboardHand {
   public:
    explicit TouringHand(KeyboardWalk& test)
        : KeyboardHand(
              *test.window, [&test](const std::string& key) { test.keysThroughX({key}); },
              [&test](const std::string& text) { return test.typeThroughX(text); }, kKitPatience),
          test_(test) {}

    void pressOnPage(core::WebViewController& page, std::string_view elementId) override {
      const auto origin = page.pageView()->convert(platform::ui::Point{0, 0}, nullptr);
      auto focus = testing::pageFocus(page, kKitPatience);
      for (const auto* key : {"Tab", "shift+Tab"}) {
        for (int i = 1; i <= 10; ++i) {
          focus = keyOnPage(page, key, focus);
          const std::string step =
              std::string(key) + " " + std::to_string(i) + " on \"" + focus.what + "\"";
          tour.push_back(focus.what);
          const auto background = parseColour(focus.background);
          const auto colour = background ? parseColour(focus.colour, *background) : std::nullopt;
          if (!colour) throw WalkFailure(step + ": no ring (" + focus.colour + ")");
          if (contrast(*colour, *background) < 3) {
            throw WalkFailure(step + ": its ring " + focus.colour + " stands less than 3:1 on " +
                              focus.background);
          }
          const platform::ui::Point ring{origin.x + focus.ring.x, origin.y + focus.ring.y};
          if (!platform::MainQueue::runUntil([&] { return test_.showsAt(ring, *colour, 40); },
                                             kKitPatience)) {
            throw WalkFailure(step + ": its ring does not show");
          }
        }
      }
      KeyboardHand::pressOnPage(page, elementId);
    }

    // Where the keyboard was after each key on the pages, in order.
    std::vector<std::string> tour;

    // The tour over `pages` pages: on each, the page itself, then its
    // Continue, and round, for the ten Tabs and on for the ten Shift+Tabs.
    static std::vector<std::string> expectedTour(int pages) {
      std::vector<std::string> expected;
      for (int key = 0; key < pages * 20; ++key) expected.push_back(key % 2 ? "continue" : "page");
      return expected;
    }

   private:
    KeyboardWalk& test_;
  };

  std::unique_ptr<TouringHand> hand;
  std::unique_ptr<ScreenWalker> walker;
  ScreenWalker::Options walkOptions;
  std::vector<std::string> focusedOnAppearing;
  // The screens the walk showed, and the keyboard's moves as each showed.
  std::vector<std::string> screens;
  std::vector<int> moves;
};

TEST_F(KeyboardWalk, TheClassicFlowFromTheStartScreenToOnComplete) {
  startClassic();
  const auto selection = walker->waitFor(kSelectionScreen);

  // The search has the keyboard as the screen shows: Escape ends its
  // editing, then takes the bar's exit item; Escape on its alert takes the
  // cancel action, and the screen stays.
  focusedAsItAppears("selection");
  keysThroughX({"Escape"});
  ASSERT_TRUE(pump([&] { return !platform::ui::hasKeyboardFocus(*window); }));
  keysThroughX({"Escape"});
  ASSERT_TRUE(restingAlert());
  focusedAsItAppears("leave-alert");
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

  // Each native screen as it appears has its first control focused, ringed;
  // Return acts on it, with no Tab from the primer on.
  hand->actWith("Return");
  walkDemoModule(*walker, shown());
  walkPages(*walker, 1, shown());
  EXPECT_EQ(screens, (std::vector<std::string>{"selection", "search", "primer", "camera", "sheet",
                                               "page-1"}));
  EXPECT_EQ(focusedOnAppearing,
            (std::vector<std::string>{"selection: Search countries", "leave-alert: Cancel",
                                      "selection: Search countries", "search: Search countries",
                                      "primer: Enable camera", "camera: Continue", "sheet: Done"}));
  ASSERT_EQ(moves.size(), 6u);
  EXPECT_EQ(moves[5] - moves[2], 0) << "Tabs between the primer and the page";
  EXPECT_EQ(walker->problems(), std::vector<std::string>{});
  EXPECT_EQ(hand->tour, TouringHand::expectedTour(1));

  ASSERT_TRUE(pump([&] { return !recorded.received().empty(); }));
  ASSERT_EQ(recorded.received().size(), 1u);
  EXPECT_EQ(recorded.received().front().rfind("complete", 0), 0u) << recorded.received().front();
  startScreenFocusedOn(kStartClassicIdentifier);
  EXPECT_EQ(starts, 1);
  EXPECT_GT(hand->focusMoves(), 0);
  EXPECT_TRUE(pointerEvents().empty()) << "the walk used the pointer";
}

TEST_F(KeyboardWalk, TheWorkflowFlowWithItsTwoPagesFromTheStartScreenToOnComplete) {
  startFlow(kStartWorkflowIdentifier);
  hand->actWith("Return");
  walkDemoModule(*walker, shown());
  walkPages(*walker, 2, shown());
  EXPECT_EQ(screens, (std::vector<std::string>{"selection", "search", "primer", "camera", "sheet",
                                               "page-1", "page-2"}));
  EXPECT_EQ(focusedOnAppearing,
            (std::vector<std::string>{"selection: Search countries", "search: Search countries",
                                      "primer: Enable camera", "camera: Continue", "sheet: Done"}));
  ASSERT_EQ(moves.size(), 7u);
  EXPECT_EQ(moves[5] - moves[2], 0) << "Tabs between the primer and the first page";
  EXPECT_EQ(walker->problems(), std::vector<std::string>{});
  EXPECT_EQ(hand->tour, TouringHand::expectedTour(2));

  ASSERT_TRUE(pump([&] { return !recorded.received().empty(); }));
  ASSERT_EQ(recorded.received().size(), 1u);
  EXPECT_EQ(recorded.received().front().rfind("complete", 0), 0u) << recorded.received().front();
  startScreenFocusedOn(kStartWorkflowIdentifier);
  EXPECT_TRUE(pointerEvents().empty()) << "the walk used the pointer";
}

TEST_F(KeyboardWalk, TheLeaveAlertsExitTakenWithTabAndReturnEndsTheRun) {
  startClassic();
  walker->waitFor(kSelectionScreen);
  // The first Escape ends the search's editing.
  keysThroughX({"Escape"});
  ASSERT_TRUE(pump([&] { return !platform::ui::hasKeyboardFocus(*window); }));
  keysThroughX({"Escape"});
  ASSERT_TRUE(restingAlert());
  focusedAsItAppears("leave-alert");
  hand->press(
      "the alert's exit action",
      [](const platform::ui::WindowElement& element) {
        return element.identifier == "exit-confirm";
      },
      "Return");
  ASSERT_TRUE(pump([&] { return !recorded.received().empty() && !kit(); }));
  EXPECT_EQ(recorded.received().front().rfind("exit", 0), 0u) << recorded.received().front();
  // Back on the start screen, on the control that started the run.
  startScreenFocusedOn(kStartClassicIdentifier);
  EXPECT_TRUE(pointerEvents().empty()) << "the walk used the pointer";
}

// As the demo opens, its classic button has the keyboard, unringed until
// a key is used: Return starts the classic flow at once.
TEST_F(KeyboardWalk, TheStartScreenOpensWithTheClassicButtonFocused) {
  ASSERT_TRUE(pump([&] { return focusedName() == kStartClassicIdentifier; }))
      << "instead: \"" << focusedName() << "\"";
  const auto classic = platform::ui::keyboardFocusedElement(*window);
  EXPECT_FALSE(ringed(*classic)) << "a ring before any key";
  saveScreenshot("opened");
  keysThroughX({"Return"});
  ASSERT_TRUE(pump([&] { return starts == 1; }));
  walker->waitFor(kSelectionScreen);
  ASSERT_EQ(service.flows().size(), 1u);
  EXPECT_EQ(service.flows().front().flow, "classic");
}

// On the country's selection, Shift+Tab from the search reaches the bar's
// exit item and Space brings the leave alert; however the alert is
// cancelled (Escape, Return on its cancel action), the exit item has the
// keyboard again, ringed.
TEST_F(KeyboardWalk, TheLeaveAlertCancelledGivesTheKeyboardBackToTheExitItem) {
  startClassic();
  walker->waitFor(kSelectionScreen);
  focusedAsItAppears("selection");
  keysThroughX({"shift+Tab"});
  ASSERT_TRUE(pump([&] { return focusedName() == "exit"; })) << "instead: " << focusedName();
  for (const char* cancel : {"Escape", "Return"}) {
    SCOPED_TRACE(cancel);
    keysThroughX({"space"});
    ASSERT_TRUE(restingAlert());
    focusedAsItAppears("leave-alert");
    keysThroughX({cancel});
    ASSERT_TRUE(alertGone());
    ASSERT_TRUE(pump([&] { return focusedName() == "exit"; })) << "instead: " << focusedName();
    const auto exit = platform::ui::keyboardFocusedElement(*window);
    EXPECT_TRUE(pump([&] { return ringed(*exit); })) << "no ring around the exit item";
    saveScreenshot(std::string("after-") + cancel);
  }
  EXPECT_TRUE(recorded.received().empty());
  EXPECT_TRUE(pointerEvents().empty()) << "the walk used the pointer";
}

// The workflow flow started by a click and walked by clicks to onComplete:
// back on the start screen, the keyboard is on the workflow button, the
// control clicked last there, and Return starts the workflow flow again.
TEST_F(KeyboardWalk, AfterAFlowWalkedByClicksReturnStartsTheFlowClickedLast) {
  testing::ClickingHand clicking([this](platform::ui::Point at) { return clickThroughX(at); },
                                 [this](const std::string& text) { return typeThroughX(text); });
  ScreenWalker clicks(*window, clicking, demoScreens(), walkOptions);
  const auto start = clicks.waitFor(kStartScreen);
  clicking.press(*start.locate(kStartWorkflowIdentifier));
  ASSERT_TRUE(pump([&] { return starts == 1; }));
  walkDemoModule(clicks, [](const std::string&) {});
  walkPages(clicks, 2, [](const std::string&) {});
  EXPECT_EQ(clicks.problems(), std::vector<std::string>{});
  ASSERT_TRUE(pump([&] { return !recorded.received().empty() && !kit(); }));
  EXPECT_EQ(recorded.received().front().rfind("complete", 0), 0u) << recorded.received().front();
  ASSERT_TRUE(pump([&] { return focusedName() == kStartWorkflowIdentifier; }))
      << "instead: \"" << focusedName() << "\"";
  saveScreenshot("back-on-start");
  keysThroughX({"Return"});
  ASSERT_TRUE(pump([&] { return starts == 2; }));
  ASSERT_EQ(service.flows().size(), 2u);
  EXPECT_EQ(service.flows().back().flow, "workflow");
}

}  // namespace
}  // namespace demo
