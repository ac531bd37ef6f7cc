// Alerts: their actions in order, and triggering one.

#include <gtest/gtest.h>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/alert_panel_layout.h"
#include "platform/ui/controllers/tests/controller_test_support.h"

namespace platform::ui::controllers::testing {
namespace {

// Shows a logging presenter in a window for each test. The members depend on their order: the
// presenter needs the log, and the window needs the presenter.
class Alerts : public ControllerTest {
 protected:
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<LoggingController> presenter =
      std::make_shared<LoggingController>("presenter", log);
  std::shared_ptr<Window> window = show(presenter);

  void SetUp() override {
    ControllerTest::SetUp();
    // The presenter was shown while the fixture was constructed; what it logged then would spoil
    // the tests' exact comparisons.
    log->clear();
  }
  // Cancel is at index 0 and Leave at index 1, which the tests rely on. The handlers hold the log
  // itself rather than the fixture.
  std::shared_ptr<AlertController> exitAlert() {
    auto alert = std::make_shared<AlertController>("Leave?", "Your progress is lost.");
    alert->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::cancel,
                                                   [log = log] { log->push_back("cancel"); }));
    auto leave = std::make_shared<AlertAction>("Leave", AlertAction::Style::destructive,
                                               [log = log] { log->push_back("leave"); });
    leave->setAccessibilityIdentifier("exit-confirm");
    alert->addAction(leave);
    return alert;
  }
};

TEST_F(Alerts, ActionsKeepTheirOrderStylesAndIdentifiers) {
  auto alert = exitAlert();
  EXPECT_EQ(alert->title(), "Leave?");
  EXPECT_EQ(alert->message(), "Your progress is lost.");
  EXPECT_EQ(alert->preferredStyle(), AlertController::Style::alert);
  ASSERT_EQ(alert->actions().size(), 2u);
  EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
  EXPECT_EQ(alert->actions()[0]->style(), AlertAction::Style::cancel);
  EXPECT_EQ(alert->actions()[0]->accessibilityIdentifier(), "");
  EXPECT_EQ(alert->actions()[1]->title(), "Leave");
  EXPECT_EQ(alert->actions()[1]->style(), AlertAction::Style::destructive);
  EXPECT_EQ(alert->actions()[1]->accessibilityIdentifier(), "exit-confirm");
}

TEST_F(Alerts, TheTriggeredActionsHandlerRunsOnceAfterTheAlertIsGone) {
  auto alert = exitAlert();
  presenter->present(alert, true);
  EXPECT_FALSE(alert->triggerAction(1));  // still sliding in
  advance(0.35);
  log->clear();

  EXPECT_TRUE(alert->triggerAction(1));
  // One accepted trigger uses up the whole alert: neither the same action nor the other one is
  // taken while it leaves.
  EXPECT_FALSE(alert->triggerAction(1));
  EXPECT_FALSE(alert->triggerAction(0));
  // The handler waits for the end of the dismissal and for a turn of the main queue, hence both
  // steps below.
  EXPECT_TRUE(log->empty());
  advance(0.35);
  runMainQueueTurn();
  EXPECT_EQ(*log, (Log{"leave"}));
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  // It covered the presenter without taking it off screen.
  EXPECT_EQ(presenter->appearance(), ViewController::Appearance::appeared);
}

// Either button: the alert leaves where it stands, its panel and its
// dimming fading together, sampled on the clock across the dismissal.
TEST_F(Alerts, LeavesWhereItStandsFadingWithItsDimming) {
  // Both rounds share the presenter, so the first alert must be gone before the second is
  // presented; the checks at the end of the round cover that.
  for (const std::size_t action : {0u, 1u}) {
    SCOPED_TRACE(action == 0 ? "Cancel" : "Leave");
    auto alert = exitAlert();
    presenter->present(alert, true);
    advance(0.35);
    runMainQueueTurn();
    const auto& view = alert->view();
    // Lays the panel out afresh on each call, so a move of the view or a change of layout shows up
    // as a different rectangle. A missing layout gives an empty one, which the check that the
    // panel's y is above 0 rules out before sampling.
    const auto panelInWindow = [&] {
      const auto layout = layoutAlertPanel(*alert, *Application::shared().textMeasurer());
      return layout ? view->convert(layout->panel, nullptr) : Rect{};
    };
    const Rect frame = view->presentationFrame();
    const Rect panel = panelInWindow();
    ASSERT_EQ(frame, window->bounds());
    ASSERT_GT(panel.y, 0);
    log->clear();

    ASSERT_TRUE(alert->triggerAction(action));
    double alpha = 1;
    // Six samples, from 0.05 s to 0.30 s. The frame and the panel must stay equal to those at
    // rest, while the alpha must fall strictly at each step, starting below 1.
    for (int step = 1; step < 7; ++step) {
      advance(0.05);
      EXPECT_EQ(view->presentationFrame(), frame) << "at " << 0.05 * step << " s";
      EXPECT_EQ(panelInWindow(), panel) << "at " << 0.05 * step << " s";
      EXPECT_LT(view->presentationAlpha(), alpha) << "at " << 0.05 * step << " s";
      alpha = view->presentationAlpha();
    }
    // At 0.30 s something must still be visible; the last step brings the clock to 0.35 s, when
    // the dismissal is over.
    EXPECT_GT(alpha, 0) << "faded out before its time";
    advance(0.05);
    runMainQueueTurn();
    EXPECT_EQ(*log, (Log{action == 0 ? "cancel" : "leave"}));
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_EQ(view->superview(), nullptr);
  }
}

TEST_F(Alerts, AnActionWithoutHandlerOnlyClosesTheAlertAndIndexesOutOfRangeAreRefused) {
  auto alert =
      std::make_shared<AlertController>(std::nullopt, "Done", AlertController::Style::actionSheet);
  alert->addAction(std::make_shared<AlertAction>("OK", AlertAction::Style::defaultStyle));
  // A null action is dropped, so the count stays at 1 and the indexes do not shift.
  alert->addAction(nullptr);
  EXPECT_EQ(alert->actions().size(), 1u);
  presenter->present(alert, false);
  // Index 1 equals the count, the first one out of range. The refusal leaves the alert usable:
  // index 0 is accepted right after, with no wait, as the alert was presented without animation.
  EXPECT_FALSE(alert->triggerAction(1));
  EXPECT_TRUE(alert->triggerAction(0));
  advance(0.35);
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

TEST_F(Alerts, AnAlertThatIsNotPresentedRunsTheHandlerOnTheNextTurn) {
  auto alert = exitAlert();
  EXPECT_TRUE(alert->triggerAction(0));
  EXPECT_TRUE(log->empty());
  // With no dismissal to wait for, the clock need not advance, but the handler is still queued
  // rather than run inside the trigger.
  runMainQueueTurn();
  EXPECT_EQ(*log, (Log{"cancel"}));
}

}  // namespace
}  // namespace platform::ui::controllers::testing
