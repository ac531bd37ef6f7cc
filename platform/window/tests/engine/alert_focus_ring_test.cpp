// An alert in the window, its buttons reached with Tab through the X
// server's keyboard: the focus ring around each button shows inside the
// alert's card, rounded corners included, and nowhere else on screen. The
// alert shows with its cancel action focused, ringed once a key is used.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/alert_panel_layout.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/input/window_elements.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tests/support/snapshot.h"

namespace platform::window::testing {
namespace {

using ui::controllers::AlertAction;
using ui::controllers::AlertController;

class AlertFocusRingThroughX : public XWindowFixture {};

TEST_F(AlertFocusRingThroughX, TheRingOfEachButtonStaysInsideTheCard) {
  auto presenter = std::make_shared<ui::controllers::ViewController>();
  ASSERT_NO_FATAL_FAILURE(open(presenter, "alert-ring"));
  ASSERT_TRUE(focusThroughX());
  auto alert = std::make_shared<AlertController>("Leave?", "Your progress will be lost.");
  for (const char* title : {"Leave", "Stay"}) {
    alert->addAction(std::make_shared<AlertAction>(title, std::string(title) == "Stay"
                                                              ? AlertAction::Style::cancel
                                                              : AlertAction::Style::destructive));
  }
  presenter->present(alert, false);
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle() && !alert->transitionCoordinator(); }));
  const auto layout =
      ui::layoutAlertPanel(*alert, *ui::controllers::Application::shared().textMeasurer());
  ASSERT_TRUE(layout);
  const ui::Rect card = alert->view()->convert(layout->panel, nullptr);
  EXPECT_EQ(ui::keyboardFocusedElement(*window)->label, "Stay");
  const auto unringed = screenshot();

  for (const char* label : {"Leave", "Stay"}) {
    SCOPED_TRACE(label);
    keysThroughX({"Tab"});
    ASSERT_TRUE(waitFor([&] {
      const auto focused = ui::keyboardFocusedElement(*window);
      return focused && focused->label == label && desktop->isIdle();
    }));
    const auto ring =
        kit::testing::changedPixels(unringed, screenshot(), card, layout->cornerRadius, 1);
    const ui::Rect frame = ui::keyboardFocusedElement(*window)->frame;
    EXPECT_GT(ring.changed, static_cast<int>(frame.width + frame.height)) << "no ring on screen";
    EXPECT_EQ(ring.outside, 0) << "of " << ring.changed << " pixels of the ring outside the card";
  }
}

}  // namespace
}  // namespace platform::window::testing
