// The keyboard alone through the X server, a key at a time: the window
// opens with its screen's first control focused, Tab and Shift+Tab walk a
// screen's bar buttons and controls in order and wrap with a ring on screen
// around the focus, Space and Return act on it (and type and end editing in
// a text field), Escape takes an alert's cancel action or the bar's close
// item (and the focus goes back where it was before the alert), the
// elements lie where a click lands, and a click gives the control clicked
// the focus, the keyboard going on from there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input/tests/window_scene.h"
#include "platform/ui/input/window_elements.h"
#include "platform/window/tests/x_window_fixture.h"

namespace platform::window::testing {
namespace {

using ui::controllers::AlertAction;
using ui::controllers::AlertController;
using ui::testing::WindowScene;

class DesktopKeyboardTest : public XWindowFixture {
 protected:
  void SetUp() override {
    XWindowFixture::SetUp();
    scene = std::make_unique<WindowScene>(true, window);
  }

  // The scene in the window, focused, at rest.
  void openScene(const std::string& title) {
    ASSERT_NO_FATAL_FAILURE(open(scene->navigation, title));
    ASSERT_TRUE(focusThroughX());
    ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
  }

  std::string focused() const {
    const auto element = ui::keyboardFocusedElement(*window);
    return element ? element->label : "";
  }

  // Presses the key and waits until the focus is on `label`.
  bool press(const std::string& key, const std::string& label) {
    keysThroughX({key});
    return waitFor([&] { return focused() == label; });
  }

  std::optional<ui::WindowElement> element(const std::string& label) const {
    for (auto& found : ui::windowElements(*window)) {
      if (found.label == label && found.takesFocus()) return found;
    }
    return std::nullopt;
  }

  std::shared_ptr<AlertController> presentAlert(std::vector<std::string>& handled) {
    auto alert = std::make_shared<AlertController>("Leave?", std::nullopt);
    for (const char* title : {"Leave", "Stay"}) {
      alert->addAction(std::make_shared<AlertAction>(
          title,
          std::string(title) == "Stay" ? AlertAction::Style::cancel
                                       : AlertAction::Style::destructive,
          [&handled, title] { handled.emplace_back(title); }));
    }
    scene->navigation->present(alert, false);
    EXPECT_TRUE(waitFor([&] { return desktop->isIdle() && element("Stay"); }));
    return alert;
  }

  // Whether the screen shows the ring in `ringTint` across the element's
  // left edge.
  bool ringed(const std::string& label) {
    const ui::Rect frame = element(label)->frame;
    return kit::testing::pixelNear(
        screenshot().pixel(static_cast<int>(frame.x - 3), static_cast<int>(frame.midY())),
        ui::Pixel{204, 26, 128, 255}, 40);
  }

  // Kept where KIT_KEYBOARD_FOCUS_SCREENSHOTS names a folder.
  void saveScreenshot(const std::string& name) {
    if (const char* folder = std::getenv("KIT_KEYBOARD_FOCUS_SCREENSHOTS"))
      desktop->writeScreenshot(std::filesystem::path(folder) / (name + ".png"));
  }

  const platform::Color ringTint{0.8, 0.1, 0.5, 1};
  std::unique_ptr<WindowScene> scene;
};

TEST_F(DesktopKeyboardTest, TabAndShiftTabWalkTheScreenInOrderAndWrap) {
  const platform::Color tint{0.8, 0.1, 0.5, 1};
  scene->navigation->navigationBar().setTintColor(tint.uiColor());
  openScene("keys-walk");
  const auto before = screenshot();

  // From the first control, which has the focus as the window opens.
  ASSERT_EQ(focused(), "First");
  for (const auto* label : {"Go", "Name", "the terms", "Row", "Back", "Close", "First"})
    ASSERT_TRUE(press("Tab", label)) << "instead: " << focused();
  for (const auto* label : {"Close", "Back", "Row", "the terms", "Name", "Go"})
    ASSERT_TRUE(press("shift+Tab", label)) << "instead: " << focused();

  // The ring around "Go" in the bar's tint is all that changed on screen
  // (its rounded corners graze the control's).
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
  const auto ringed = screenshot();
  const ui::Rect frame = element("Go")->frame;
  const ui::Pixel ink{204, 26, 128, 255};
  EXPECT_TRUE(kit::testing::pixelNear(
      ringed.pixel(static_cast<int>(frame.x - 3), static_cast<int>(frame.midY())), ink, 40));
  int changed = 0;
  for (int y = 0; y < ringed.pixelHeight(); ++y) {
    for (int x = 0; x < ringed.pixelWidth(); ++x) {
      if (kit::testing::pixelNear(ringed.pixel(x, y), before.pixel(x, y), 2)) continue;
      ++changed;
      const bool onRing =
          x >= frame.x - 6 && x <= frame.maxX() + 6 && y >= frame.y - 6 && y <= frame.maxY() + 6 &&
          !(x > frame.x + 1 && x < frame.maxX() - 1 && y > frame.y + 1 && y < frame.maxY() - 1);
      EXPECT_TRUE(onRing) << "changed at " << x << "," << y;
      if (!onRing) return;
    }
  }
  EXPECT_GT(changed, 2 * static_cast<int>(frame.width + frame.height));
}

TEST_F(DesktopKeyboardTest, SpaceAndReturnActOnTheFocusAndTypeAndEndEditingInAField) {
  openScene("keys-act");
  ASSERT_TRUE(press("Tab", "Go"));
  keysThroughX({"space"});
  ASSERT_TRUE(waitFor([&] { return scene->seen->go == 1; }));
  keysThroughX({"Return"});
  ASSERT_TRUE(waitFor([&] { return scene->seen->go == 2; }));

  // In the field Space types and Return ends editing, acting on nothing.
  ASSERT_TRUE(press("Tab", "Name"));
  ASSERT_TRUE(ui::hasKeyboardFocus(*window));
  ASSERT_TRUE(typeThroughX("Ada L"));
  EXPECT_EQ(scene->seen->name, "Ada L");
  keysThroughX({"Return"});
  ASSERT_TRUE(waitFor([&] { return !ui::hasKeyboardFocus(*window); }));

  // A link and a row act on Return.
  ASSERT_TRUE(press("Tab", "the terms"));
  keysThroughX({"Return"});
  ASSERT_TRUE(waitFor([&] { return !scene->seen->opened.empty(); }));
  EXPECT_EQ(scene->seen->opened, std::vector<std::string>{"https://example.com/terms"});
  ASSERT_TRUE(press("Tab", "Row"));
  keysThroughX({"Return"});
  ASSERT_TRUE(waitFor([&] { return scene->seen->rows == 1; }));
  EXPECT_EQ(scene->seen->go, 2);
  EXPECT_EQ(scene->seen->name, "Ada L");
}

TEST_F(DesktopKeyboardTest, EscapeTakesTheAlertsCancelActionThenTheBarsCloseItem) {
  openScene("keys-escape");
  std::vector<std::string> handled;
  auto alert = presentAlert(handled);
  // Only the alert's actions take the focus while it shows.
  for (const auto* label : {"Stay", "Leave", "Stay"}) ASSERT_TRUE(press("Tab", label));
  keysThroughX({"Escape"});
  ASSERT_TRUE(waitFor([&] { return !handled.empty(); }));
  EXPECT_EQ(handled, std::vector<std::string>{"Stay"});
  EXPECT_EQ(scene->navigation->presentedViewController(), nullptr);

  ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
  keysThroughX({"Escape"});
  ASSERT_TRUE(waitFor([&] { return scene->seen->closes == 1; }));
  EXPECT_EQ(scene->depth(), 2u);
}

// Escape closes the alert the focus went into: the ring is back on the
// control that had the focus, and Tab goes on from there.
TEST_F(DesktopKeyboardTest, AfterEscapeClosesAnAlertTheFocusIsBackWhereItWas) {
  const platform::Color tint{0.8, 0.1, 0.5, 1};
  scene->navigation->navigationBar().setTintColor(tint.uiColor());
  openScene("keys-alert-return");
  ASSERT_TRUE(press("Tab", "Go"));
  std::vector<std::string> handled;
  presentAlert(handled);
  ASSERT_TRUE(press("Tab", "Stay"));
  keysThroughX({"Escape"});
  ASSERT_TRUE(waitFor([&] { return !handled.empty(); }));
  EXPECT_EQ(handled, std::vector<std::string>{"Stay"});
  ASSERT_TRUE(waitFor([&] { return focused() == "Go" && desktop->isIdle(); }))
      << "instead: " << focused();
  const ui::Rect frame = element("Go")->frame;
  EXPECT_TRUE(kit::testing::pixelNear(
      screenshot().pixel(static_cast<int>(frame.x - 3), static_cast<int>(frame.midY())),
      ui::Pixel{204, 26, 128, 255}, 40));
  ASSERT_TRUE(press("Tab", "Name")) << "instead: " << focused();
}

// As the window opens, its screen's first control has the keyboard: Return
// and Space act on it at once, and its ring shows from the first key on.
TEST_F(DesktopKeyboardTest, TheWindowOpensWithItsScreensFirstControlFocused) {
  scene->navigation->navigationBar().setTintColor(ringTint.uiColor());
  openScene("keys-first");
  ASSERT_TRUE(waitFor([&] { return focused() == "First"; })) << "instead: " << focused();
  EXPECT_FALSE(ringed("First")) << "a ring before any key";
  keysThroughX({"Return"});
  ASSERT_TRUE(waitFor([&] { return scene->seen->first == 1; }));
  keysThroughX({"space"});
  ASSERT_TRUE(waitFor([&] { return scene->seen->first == 2 && desktop->isIdle(); }));
  saveScreenshot("keys-first");
  EXPECT_TRUE(ringed("First")) << "no ring once keys are used";
}

// A click through X on a control gives it the keyboard, no ring shown; the
// keys act there and Tab goes on from it, ringed again.
TEST_F(DesktopKeyboardTest, AClickGivesTheControlClickedTheFocus) {
  scene->navigation->navigationBar().setTintColor(ringTint.uiColor());
  openScene("keys-click");
  ASSERT_TRUE(press("Tab", "Go"));
  for (const auto* label : {"Row", "Name", "Close", "Go"}) {
    SCOPED_TRACE(label);
    ASSERT_TRUE(clickThroughX(element(label)->frame.center()));
    ASSERT_TRUE(waitFor([&] { return focused() == label && desktop->isIdle(); }))
        << "instead: " << focused();
    EXPECT_FALSE(ringed(label)) << "a ring after a click";
  }
  saveScreenshot("keys-click");
  EXPECT_EQ(scene->seen->go, 1);
  EXPECT_EQ(scene->seen->rows, 1);
  EXPECT_EQ(scene->seen->closes, 1);
  keysThroughX({"Return"});
  ASSERT_TRUE(waitFor([&] { return scene->seen->go == 2; }));
  ASSERT_TRUE(press("Tab", "Name")) << "instead: " << focused();
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
  saveScreenshot("keys-click-then-tab");
  EXPECT_TRUE(ringed("Name"));
}

// The list's frames are window points on the real window: a click through X
// at an element's centre does what its activation does.
TEST_F(DesktopKeyboardTest, AClickAtAnElementsFrameReachesIt) {
  openScene("keys-frames");
  ASSERT_TRUE(clickThroughX(element("Close")->frame.center()));
  EXPECT_EQ(scene->seen->closes, 1);
  ASSERT_TRUE(clickThroughX(element("Go")->frame.center()));
  EXPECT_EQ(scene->seen->go, 1);

  std::vector<std::string> handled;
  presentAlert(handled);
  ASSERT_TRUE(clickThroughX(element("Leave")->frame.center()));
  ASSERT_TRUE(waitFor([&] { return !handled.empty(); }));
  EXPECT_EQ(handled, std::vector<std::string>{"Leave"});
}

}  // namespace
}  // namespace platform::window::testing
