// The modal presentation queue on a real presenter: at once when nothing is
// shown, one deferred request (the last wins) resumed after the modal content
// has gone, closing, and a presenter that is gone.

#include "Core/ui/presentation/modal_presentation_queue.h"

#include <gtest/gtest.h>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/tests/window_test_support.h"

namespace core {
namespace {

using platform::ui::controllers::AlertAction;
using platform::ui::controllers::AlertController;
using platform::ui::controllers::ViewController;
using platform::ui::controllers::Window;

// Runs a ModalPresentationQueue against a real presenter shown in a window. The tests put content
// in the way by presenting on the presenter directly or by sending an alert through the queue,
// then make requests, take the content away and turn the main queue so that posted work can run.
// Each request carries a completion that writes its name into one shared list, so a test can tell
// which requests finished, and in what order, as well as what is on screen. Dismissing alone does
// not start a deferred request; resumeDeferredPresentation has to be called.
class ModalPresentationQueueTest : public platform::ui::controllers::testing::WindowTest {
 protected:
  // Declared first because the initialisers of the window and the queue below both use it.
  std::shared_ptr<ViewController> presenter = std::make_shared<ViewController>();
  std::shared_ptr<Window> window = show(presenter);
  std::shared_ptr<ModalPresentationQueue> queue =
      std::make_shared<ModalPresentationQueue>(presenter);
  std::vector<std::string> completions;

  // The closure captures the fixture, so it must not run after the test has ended.
  std::function<void()> noting(std::string name) {
    return [this, name] { completions.push_back(name); };
  }
  void settle() {
    // Moves the clock on first, so that whatever waits for it is due; the second turn runs work
    // that was posted during the first.
    advance(1);
    runMainQueueTurn();
    runMainQueueTurn();
  }
  // A modal on screen that is not the queue's.
  std::shared_ptr<ViewController> showOther() {
    // Goes round the queue, which therefore has to learn from the presenter that something is
    // shown.
    auto other = std::make_shared<ViewController>();
    presenter->present(other, false);
    settle();
    return other;
  }
};

TEST_F(ModalPresentationQueueTest, ARequestIsPresentedAtOnceWhenNothingIsShownEvenWithOneDeferred) {
  auto other = showOther();
  auto deferred = std::make_shared<ViewController>();
  queue->present(deferred, false, noting("deferred"));
  EXPECT_TRUE(queue->hasDeferredPresentation());
  presenter->dismiss(false);
  settle();

  auto direct = std::make_shared<ViewController>();
  queue->present(direct, false, noting("direct"));
  // Checked before any turn of the main queue: with nothing shown, the presentation happens inside
  // the call itself.
  EXPECT_EQ(presenter->presentedViewController(), direct);
  // The direct request neither replaces nor releases the deferred one, which still waits for a
  // resume.
  EXPECT_TRUE(queue->hasDeferredPresentation());
  settle();
  EXPECT_EQ(completions, (std::vector<std::string>{"direct"}));
}

TEST_F(ModalPresentationQueueTest, TwoRequestsBehindAnAlertOnlyTheSecondIsPresentedAfterIt) {
  auto alert = std::make_shared<AlertController>("Leave?", std::nullopt);
  // The alert's own action asks for the resume, as the deferred request would otherwise stay
  // waiting after the alert has gone.
  alert->addAction(std::make_shared<AlertAction>("Stay", AlertAction::Style::cancel,
                                                 [this] { queue->resumeDeferredPresentation(); }));
  queue->present(alert, true, {});
  settle();
  auto first = std::make_shared<ViewController>();
  auto second = std::make_shared<ViewController>();
  queue->present(first, false, noting("first"));
  queue->present(second, false, noting("second"));

  chooseAlertAction(*alert, "");
  ASSERT_TRUE(runMainQueueUntil([&] { return !completions.empty(); }));
  // The wait above ends at the first completion, so this gives a wrongly kept "first" time to show
  // itself before the exact list is compared.
  settle();
  EXPECT_EQ(presenter->presentedViewController(), second);
  EXPECT_EQ(first->presentingViewController(), nullptr);
  EXPECT_EQ(completions, (std::vector<std::string>{"second"}));
}

TEST_F(ModalPresentationQueueTest,
       ResumeWhileTheContentStaysShownRunsOnTheNextTurnAndKeepsTheRequest) {
  showOther();
  auto deferred = std::make_shared<ViewController>();
  queue->present(deferred, false, noting("deferred"));
  queue->resumeDeferredPresentation();
  // This turn runs the resume, which finds the other content still shown and must leave the
  // request in place for a later resume.
  runMainQueueTurn();
  EXPECT_TRUE(queue->hasDeferredPresentation());
  EXPECT_EQ(deferred->presentingViewController(), nullptr);

  // The action looks on a later turn: content gone by then lets it through.
  queue->resumeDeferredPresentation();
  presenter->dismiss(false);
  ASSERT_TRUE(runMainQueueUntil([&] { return !completions.empty(); }));
  EXPECT_EQ(presenter->presentedViewController(), deferred);
  EXPECT_FALSE(queue->hasDeferredPresentation());
}

TEST_F(ModalPresentationQueueTest, ResumeDuringAnAnimatedDismissalPresentsOnceItHasEnded) {
  showOther();
  auto deferred = std::make_shared<ViewController>();
  queue->present(deferred, true, noting("deferred"));
  presenter->dismiss(true);
  queue->resumeDeferredPresentation();
  advance(0.35);
  // Waits for the presented controller and not for the completion, because this request is
  // animated and its completion is checked only after settle has moved the clock on.
  ASSERT_TRUE(runMainQueueUntil([&] { return presenter->presentedViewController() != nullptr; }));
  EXPECT_EQ(presenter->presentedViewController(), deferred);
  settle();
  EXPECT_EQ(completions, (std::vector<std::string>{"deferred"}));
}

TEST_F(ModalPresentationQueueTest, AClosedQueuePresentsNothingAndDropsItsRequest) {
  showOther();
  auto deferred = std::make_shared<ViewController>();
  queue->present(deferred, false, noting("deferred"));
  queue->preventFurtherPresentations();
  EXPECT_TRUE(queue->isClosed());
  EXPECT_FALSE(queue->hasDeferredPresentation());
  // With the content gone, only the closed state can hold back the two calls that follow.
  presenter->dismiss(false);
  settle();
  queue->resumeDeferredPresentation();
  queue->present(std::make_shared<ViewController>(), false, noting("later"));
  settle();
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  EXPECT_TRUE(completions.empty());
}

TEST_F(ModalPresentationQueueTest,
       ARequestDeferredWhenTheQueueIsGoneIsDroppedWithoutItsCompletion) {
  showOther();
  queue->present(std::make_shared<ViewController>(), false, noting("deferred"));
  queue->resumeDeferredPresentation();
  // The resume is already asked for but no turn has run, so its action has to cope with a queue
  // that has gone in the meantime.
  queue.reset();
  presenter->dismiss(false);
  settle();
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  EXPECT_TRUE(completions.empty());
}

TEST_F(ModalPresentationQueueTest, WithThePresenterGoneEveryOperationDoesNothing) {
  auto orphanPresenter = std::make_shared<ViewController>();
  auto orphanQueue = std::make_shared<ModalPresentationQueue>(orphanPresenter);
  // Drops the test's only reference, so the presenter goes away here provided the queue does not
  // own it.
  orphanPresenter.reset();
  auto request = std::make_shared<ViewController>();
  orphanQueue->present(request, false, noting("request"));
  orphanQueue->resumeDeferredPresentation();
  settle();
  EXPECT_FALSE(orphanQueue->hasDeferredPresentation());
  EXPECT_EQ(request->presentingViewController(), nullptr);
  EXPECT_TRUE(completions.empty());
}

}  // namespace
}  // namespace core
