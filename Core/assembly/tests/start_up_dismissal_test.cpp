// The run's wrapped callbacks: the integrator's closure runs first, on the
// caller's thread; the kit's user interface goes afterwards on the main
// queue, what the root container presents first and without animation.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "Core/assembly/wrapped_callbacks.h"
#include "platform/ui/controllers/tests/controller_test_support.h"

namespace core::start_up_dismissal_test {
namespace {

using platform::ui::controllers::testing::ControllerTest;
using platform::ui::controllers::testing::Log;
using platform::ui::controllers::testing::LoggingController;

// Puts the controllers as they stand during a run: the presenter fills a window and the root
// container is presented on it. All of them write to one log, so a test can compare the order of
// events across controllers.
class StartUpDismissal : public ControllerTest {
 protected:
  // Members are initialised in the order they are declared: the controllers take the log, and the
  // window takes the presenter, so these must stay above their users.
  std::shared_ptr<Log> log = std::make_shared<Log>();
  std::shared_ptr<LoggingController> presenter =
      std::make_shared<LoggingController>("presenter", log);
  std::shared_ptr<LoggingController> root = std::make_shared<LoggingController>("root", log);
  std::shared_ptr<platform::ui::controllers::Window> window = show(presenter);

  // The root container is presented without animation and settled, then the log is emptied, so
  // that a test reads just the events it causes itself and not the appearances from here.
  void SetUp() override {
    ControllerTest::SetUp();
    presenter->present(root, false);
    settle();
    ASSERT_EQ(presenter->presentedViewController(), root);
    log->clear();
  }

  // Lets the transitions under way end.
  void settle() {
    // Each round moves the clock on and then lets the main queue run, because a transition that
    // ends may queue the next one. Four rounds of 0.35 s give 1.4 s, enough for one dismissal to
    // follow another.
    for (int turn = 0; turn < 4; ++turn) {
      advance(0.35);
      runMainQueueTurn();
    }
  }

  bool logged(const std::string& entry) const {
    return std::find(log->begin(), log->end(), entry) != log->end();
  }

  // An entry that is missing gets the log's size. An expected earlier entry that never came
  // therefore makes the comparison fail, but a missing later one doesn't, so the tests also check
  // that the controller is no longer presented.
  std::size_t position(const std::string& entry) const {
    return std::find(log->begin(), log->end(), entry) - log->begin();
  }
};

TEST_F(StartUpDismissal, TheIntegratorsClosureReturnsBeforeTheRootContainerIsDismissed) {
  bool presentedDuringClosure = false;
  auto callbacks = std::make_shared<const portica::Callbacks>(
      [&](const portica::Callbacks::CaptureResults&) {
        // Looks at the screen from inside the closure, the one moment that shows whether the
        // dismissal waited for it.
        presentedDuringClosure = presenter->presentedViewController() == root;
        log->push_back("onComplete");
      },
      nullptr, nullptr);
  auto wrapped = wrapCallbacks(callbacks, root, std::make_shared<RunLog>());

  wrapped->onComplete()({});
  EXPECT_TRUE(presentedDuringClosure);
  // Nothing has run on the main queue yet, so the closure's own entry is alone in the log: it was
  // called directly, and the dismissal is still to come.
  EXPECT_EQ(*log, Log{"onComplete"});
  settle();
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  EXPECT_LT(position("onComplete"), position("root didDisappear"));
}

TEST_F(StartUpDismissal, APresentedControllerGoesFirstWithoutAnimationThenTheRootContainer) {
  auto alert = std::make_shared<LoggingController>("alert", log);
  root->present(alert, false);
  settle();
  ASSERT_EQ(root->presentedViewController(), alert);
  log->clear();

  // The alert sits on top of the root container. The four queue turns that follow leave the clock
  // where it is, so the alert can vanish without animation while the root container's animated
  // dismissal cannot finish.
  dismissSDK(root);
  // Without moving the clock on: only what needs no animation can end.
  for (int turn = 0; turn < 4; ++turn) runMainQueueTurn();
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_TRUE(logged("alert didDisappear"));
  EXPECT_EQ(presenter->presentedViewController(), root) << "the root container is animated";

  settle();
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
  EXPECT_LT(position("alert didDisappear"), position("root didDisappear"));
}

// Nobody waits for the screen of an ended run: it is leaving on the turn the
// dismissal comes, so the integrator may then show a screen of its own.
TEST_F(StartUpDismissal, ARootContainerStillSlidingInIsPutInPlaceAtOnceAndLeaves) {
  // Presented with animation and with the clock held still, so the controller is caught in the
  // middle of its transition when the dismissal arrives.
  auto sliding = std::make_shared<LoggingController>("sliding", log);
  root->present(sliding, true);
  ASSERT_TRUE(sliding->isBeingPresented());

  platform::ui::controllers::testing::CapturedWarnings warnings;
  dismissSDK(sliding);
  // A single turn has to do two things: complete the appearance, so that didAppear is logged, and
  // begin the dismissal. The controller stays presented until settle moves the clock through the
  // animation.
  runMainQueueTurn();
  EXPECT_TRUE(logged("sliding didAppear"));
  EXPECT_TRUE(sliding->isBeingDismissed()) << "without moving the clock on";
  EXPECT_EQ(root->presentedViewController(), sliding) << "animated away";
  settle();
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_LT(position("sliding didAppear"), position("sliding didDisappear"));
  EXPECT_EQ(warnings.text(), "") << "no dismissal was refused";
}

TEST_F(StartUpDismissal, ARootContainerThatWasNeverPresentedStaysAsItIs) {
  auto alone = std::make_shared<LoggingController>("alone", log);
  // This controller has no presenter, so there is nothing to dismiss. The checks after it make
  // sure that the root container, which is presented elsewhere, isn't taken down in its place.
  dismissRootContainer(alone, true);
  settle();
  EXPECT_EQ(presenter->presentedViewController(), root);
  EXPECT_FALSE(alone->hasPresentedViewController());
}

TEST_F(StartUpDismissal, WhatTheIntegratorsClosuresThrowIsCaughtAndTheDismissalStillComes) {
  // The closures throw two standard exceptions and a plain int. The int isn't derived from
  // std::exception, so a handler for that type alone would let it through.
  auto callbacks = std::make_shared<const portica::Callbacks>(
      [](const portica::Callbacks::CaptureResults&) { throw std::runtime_error("applicant-1"); },
      [](const portica::IdvError&) { throw 42; },
      [](portica::UserAction) { throw std::logic_error("exit"); });
  auto wrapped = wrapCallbacks(callbacks, root, std::make_shared<RunLog>());

  EXPECT_NO_THROW(wrapped->onComplete()({}));
  EXPECT_NO_THROW(wrapped->onError()(
      portica::IdvError(portica::IdvErrorType::genericException, std::nullopt, platform::UUID())));
  EXPECT_NO_THROW(wrapped->onUserExit()(portica::UserAction::userExit));
  // All three closures were called before the main queue had a turn, so the check after this shows
  // that their dismissals together took the root container away once and did no harm to each
  // other.
  settle();
  EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

// A member that was set is still set after wrapping, and one that was absent stays absent, so a
// caller that tests for its presence gets the same answer. onComplete differs: it can be called
// even when the integrator gave none.
TEST_F(StartUpDismissal, TheOtherMembersPassThroughUnchanged) {
  portica::Callbacks::OnMedia onMedia = [](const portica::MediaResult&) {};
  auto callbacks = std::make_shared<const portica::Callbacks>(nullptr, nullptr, nullptr, onMedia);
  auto wrapped = wrapCallbacks(callbacks, root, std::make_shared<RunLog>());
  EXPECT_TRUE(wrapped->onMedia());
  EXPECT_FALSE(wrapped->onAnalytics());
  EXPECT_EQ(wrapped->biometricsTokenHandler(), nullptr);
  // Absent integrator closures are simply not called.
  EXPECT_NO_THROW(wrapped->onComplete()({}));
  // Lets what the call above queued run while the test's controllers still exist.
  settle();
}

}  // namespace
}  // namespace core::start_up_dismissal_test
