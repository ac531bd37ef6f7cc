// An alert closed with a click through the X server, on a clock the test
// moves: half way through its dismissal the window shows its panel where it
// stood and its dimming fading with it, for either button.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/alert_panel_layout.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/virtual_clock.h"
#include "platform/window/tests/x_window_fixture.h"

namespace platform::window::testing {
namespace {

using ui::controllers::AlertAction;
using ui::controllers::AlertController;
using ui::controllers::Application;

class AlertDismissalThroughX : public XWindowFixture {
 protected:
  void SetUp() override {
    XWindowFixture::SetUp();
    previousClock = Application::shared().setClock(clock);
  }
  void TearDown() override {
    XWindowFixture::TearDown();
    Application::shared().setClock(previousClock);
  }

  // Moves the clock on and waits for a frame painted after.
  bool advanceAndPaint(double seconds) {
    const int before = desktop->paintedFrames();
    clock->advance(ui::controllers::animationDuration(seconds));
    return waitFor([&] { return desktop->paintedFrames() > before; });
  }

  // The rows of the shot's column at `x` that differ from its top pixel:
  // the first and the one past the last.
  static std::pair<int, int> rowsApartFromTheTop(const ui::Bitmap& shot, int x) {
    const auto top = shot.pixel(x, 1);
    int first = -1;
    int last = -1;
    for (int y = 0; y < shot.pixelHeight(); ++y) {
      if (kit::testing::pixelNear(shot.pixel(x, y), top, 6)) continue;
      if (first < 0) first = y;
      last = y;
    }
    return {first, last + 1};
  }

  std::shared_ptr<ui::VirtualClock> clock = std::make_shared<ui::VirtualClock>();
  std::shared_ptr<ui::Clock> previousClock;
};

TEST_F(AlertDismissalThroughX, EitherButtonLeavesThePanelWhereItStoodFadingWithItsDimming) {
  auto presenter = std::make_shared<ui::controllers::ViewController>();
  ASSERT_NO_FATAL_FAILURE(open(presenter, "alert-dismissal"));
  for (const char* chosen : {"Stay", "Leave"}) {
    SCOPED_TRACE(chosen);
    std::string ran;
    auto alert = std::make_shared<AlertController>("Leave?", "Your progress will be lost.");
    alert->addAction(
        std::make_shared<AlertAction>("Stay", AlertAction::Style::cancel, [&] { ran = "Stay"; }));
    alert->addAction(std::make_shared<AlertAction>("Leave", AlertAction::Style::destructive,
                                                   [&] { ran = "Leave"; }));
    presenter->present(alert, false);
    ASSERT_TRUE(waitFor([&] { return desktop->isIdle() && !alert->transitionCoordinator(); }));
    const auto layout = ui::layoutAlertPanel(*alert, *Application::shared().textMeasurer());
    ASSERT_TRUE(layout);
    const ui::Rect panel = alert->view()->convert(layout->panel, nullptr);
    const auto shown = screenshot();
    // Left of the text, clear of the rounded corners' sides.
    const int column = static_cast<int>(panel.x) + 6;
    const auto [shownTop, shownBottom] = rowsApartFromTheTop(shown, column);
    ASSERT_NEAR(shownTop, panel.y, 4);
    ASSERT_NEAR(shownBottom, panel.maxY(), 4);

    ui::Point button;
    for (const auto& laid : layout->buttons) {
      if (laid.title.text == chosen) button = alert->view()->convert(laid.frame.center(), nullptr);
    }
    ASSERT_TRUE(clickThroughX(button));
    ASSERT_TRUE(alert->isBeingDismissed());
    ASSERT_TRUE(advanceAndPaint(0.175));
    const auto halfway = screenshot();
    EXPECT_EQ(pixelsApartFromTheHeadlessPaint(halfway), 0);
    const auto [top, bottom] = rowsApartFromTheTop(halfway, column);
    EXPECT_NEAR(top, shownTop, 1) << "the panel moved";
    EXPECT_NEAR(bottom, shownBottom, 1) << "the panel moved";
    // The dimming over the window's top, lighter than at rest but still there.
    const auto dimmed = shown.pixel(column, 1);
    const auto fading = halfway.pixel(column, 1);
    EXPECT_GT(int(fading.red), int(dimmed.red) + 4) << "the dimming did not fade";
    EXPECT_LT(int(fading.red), 251) << "the dimming went at once";

    ASSERT_TRUE(advanceAndPaint(0.2));
    ASSERT_TRUE(waitFor([&] { return ran == chosen && desktop->isIdle(); }));
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
  }
}

}  // namespace
}  // namespace platform::window::testing
