// Runs started through the entry object, end to end against the local
// service on the application's own clock: the object may go at once, a
// start over an earlier run's screen replaces it, a start off the main
// thread moves to the main queue, and the application's end stops the run.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Core/analytics/analytics_tracker_protocol.h"
#include "entry/tests/umbrix_test_support.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/input/window_inspector.h"
#include "public-api/talven_parameters.h"
#include "tests/support/main_queue_drain.h"
#include "tests/support/row_name.h"

namespace umbrix::run_test {
namespace {

using namespace std::chrono_literals;
using platform::ui::controllers::testing::CapturedWarnings;
using testing::EntryRig;
using testing::Face;
using testing::ModalPresentationStyle;

constexpr auto kPatience = 20s;

class EntryRun : public ::testing::Test {
 protected:
  bool pumpUntil(const std::function<bool()>& condition) {
    return platform::MainQueue::runUntil(condition, kPatience);
  }

  // Until `calls` callbacks came and nothing of the kit is presented.
  bool runEnded(std::size_t calls) {
    return pumpUntil([&] {
      return rig.outcomes().size() >= calls && !rig.presenter->hasPresentedViewController();
    });
  }

  EntryRig rig;
};

TEST_F(EntryRun, TheObjectMayBeReleasedRightAfterStart) {
  rig.face->script = Face::passes;
  auto kit = rig.entry(rig.classicRun());
  const std::weak_ptr<Umbrix> released = kit;
  kit->start(*rig.presenter, ModalPresentationStyle::fullScreen, false);
  kit.reset();
  ASSERT_TRUE(released.expired());

  ASSERT_NE(rig.presentedRoot(), nullptr);
  ASSERT_TRUE(runEnded(1)) << ::testing::PrintToString(rig.outcomes());
  EXPECT_EQ(rig.outcomes(), std::vector<std::string>{"complete"});
}

TEST_F(EntryRun, AStartOverAnEarlierRunsScreenReplacesItAndEachRunCallsBackOnce) {
  rig.entry(rig.pollingWorkflowRun())
      ->start(*rig.presenter, ModalPresentationStyle::fullScreen, false);
  const auto earlier = rig.presentedRoot();
  ASSERT_NE(earlier, nullptr);
  ASSERT_TRUE(
      pumpUntil([&] { return !rig.service.requests("/v3.6/workflow_runs/run-1").empty(); }));

  rig.face->script = Face::passes;
  CapturedWarnings warnings;
  rig.entry(rig.classicRun())->start(*rig.presenter, ModalPresentationStyle::fullScreen, false);

  const auto later = rig.presentedRoot();
  ASSERT_NE(later, nullptr);
  EXPECT_NE(later, earlier);
  EXPECT_EQ(earlier->presentingViewController(), nullptr);
  EXPECT_FALSE(earlier->view()->window()) << "one root screen on screen";
  EXPECT_EQ(warnings.text(), "") << "nothing was refused";

  // The earlier run's host hears it was left, then the new run ends.
  ASSERT_TRUE(runEnded(2)) << ::testing::PrintToString(rig.outcomes());
  EXPECT_EQ(rig.outcomes(), (std::vector<std::string>{"exit UserExit", "complete"}));
}

TEST_F(EntryRun, AStartOffTheMainThreadRunsOnTheMainQueueWithAWarning) {
  rig.face->script = Face::passes;
  CapturedWarnings warnings;
  std::thread caller([kit = rig.entry(rig.classicRun()), presenter = rig.presenter] {
    kit->start(*presenter, ModalPresentationStyle::fullScreen, false);
  });
  caller.join();

  EXPECT_NE(warnings.text().find("called off the main thread"), std::string::npos)
      << warnings.text();
  EXPECT_EQ(rig.presenter->presentedViewController(), nullptr)
      << "nothing touched off the main thread";
  ASSERT_TRUE(pumpUntil([&] { return rig.presentedRoot() != nullptr; }));
  ASSERT_TRUE(runEnded(1)) << ::testing::PrintToString(rig.outcomes());
  EXPECT_EQ(rig.outcomes(), std::vector<std::string>{"complete"});
}

struct BusyPresenterRow {
  std::string name;
  bool validToken;
  std::string outcome;
};

class EntryBusyPresenter : public EntryRun,
                           public ::testing::WithParamInterface<BusyPresenterRow> {};

// The presenter already shows a screen of the application's: the kit's is
// refused, and the run ends with one error instead of going on unseen to
// onComplete.
TEST_P(EntryBusyPresenter, ARefusedScreenEndsTheRunWithOneErrorAndNothingRunsUnseen) {
  const auto& row = GetParam();
  rig.face->script = Face::passes;
  const auto own = std::make_shared<platform::ui::controllers::ViewController>();
  ASSERT_TRUE(rig.presenter->present(own, false));
  CapturedWarnings warnings;
  rig.entry(row.validToken ? rig.classicRun()
                           : std::make_shared<portica::TalvenParameters>("not-a-token",
                                                                         portica::Configuration{}))
      ->start(*rig.presenter, ModalPresentationStyle::fullScreen, false);

  EXPECT_TRUE(rig.outcomes().empty()) << "heard once start has returned, from the main queue";
  EXPECT_EQ(rig.presenter->presentedViewController(), own) << "the application's screen stays";
  EXPECT_NE(warnings.text().find("which is already presenting"), std::string::npos)
      << warnings.text();
  ASSERT_TRUE(kit::testing::drainMainQueue());
  EXPECT_EQ(rig.presenter->presentedViewController(), own);
  EXPECT_EQ(rig.outcomes(), std::vector<std::string>{row.outcome}) << "the run ended once";
  // A run that got as far as a step before it heard of the stop ends there.
  if (const auto stopToken = rig.face->stopToken()) {
    EXPECT_TRUE(stopToken->stop_requested());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, EntryBusyPresenter,
    ::testing::Values(BusyPresenterRow{"ARunThatWouldGoOn", true, "error initialisationInvalid"},
                      BusyPresenterRow{"ARunThatFailedAtOnce", false, "error invalidToken"}),
    kit::testing::RowName());

TEST_F(EntryRun, TheApplicationsEndStopsTheRunSilently) {
  rig.entry(rig.classicRun())->start(*rig.presenter, ModalPresentationStyle::fullScreen, false);
  ASSERT_TRUE(pumpUntil([&] { return rig.face->stopToken().has_value(); }));
  const auto stopToken = *rig.face->stopToken();
  ASSERT_FALSE(stopToken.stop_requested());

  platform::NotificationCenter::defaultCenter()->post(
      platform::ApplicationNotifications::willTerminate);
  EXPECT_TRUE(stopToken.stop_requested()) << "asked to stop as the notification is posted";
  EXPECT_FALSE(rig.presenter->hasPresentedViewController())
      << "the application's screen is not free as the notification is posted";
  ASSERT_TRUE(pumpUntil([&] { return rig.face->received("start ended"); }));
  EXPECT_TRUE(rig.outcomes().empty());
}

// How the face step ends.
enum class StepEnd { result, failure, leaveThroughTheAlert, applicationsEnd };

struct ReleasedTrackerRow {
  std::string name;
  StepEnd end;
  std::optional<core::ExecutionResult> result;
  std::vector<std::string> outcomes;
};

void PrintTo(const ReleasedTrackerRow& row, std::ostream* os) {
  *os << row.name;
}

class EntryRunEnd : public EntryRun, public ::testing::WithParamInterface<ReleasedTrackerRow> {};

// The host keeps its native module across runs. Once a run that reached it
// has ended, however it ended, the module holds nothing of that run: the
// tracker it was handed (and with it the run's event mapper, upload service
// and configuration) is gone, and its screens with it. Nor does the kit:
// the run's root screen and its step's controllers are gone before any
// next start.
TEST_P(EntryRunEnd, NothingOfTheRunStaysAlive) {
  const auto& row = GetParam();
  std::weak_ptr<const core::AnalyticsTrackerProtocol> handed;
  std::atomic<bool> started = false;
  auto* face = rig.face.get();
  // A screen of its own, with the bar's exit.
  face->root = [] {
    return core::RootView::viewController(
        std::make_shared<platform::ui::controllers::ViewController>());
  };
  face->whenStarted = [&, face](core::SDKCaptureModuleBase::Continuation& box) {
    handed = face->analyticsTracker();
    started = true;
    if (row.end == StepEnd::result) box.resume(*row.result);
    if (row.end == StepEnd::failure)
      box.resume(std::make_exception_ptr(std::runtime_error("camera lost")));
  };
  rig.entry(rig.classicRun())->start(*rig.presenter, ModalPresentationStyle::fullScreen, false);
  const std::weak_ptr<platform::ui::controllers::ViewController> root = rig.presentedRoot();
  ASSERT_FALSE(root.expired());
  ASSERT_TRUE(pumpUntil([&] { return started.load() && !root.lock()->children().empty(); }));
  const std::weak_ptr<platform::ui::controllers::ViewController> step =
      root.lock()->children().front();
  switch (row.end) {
    case StepEnd::result:
    case StepEnd::failure:
      ASSERT_TRUE(runEnded(1)) << ::testing::PrintToString(rig.outcomes());
      break;
    case StepEnd::leaveThroughTheAlert: {
      // As a person leaves: the bar's exit, then Leave in the alert.
      ASSERT_TRUE(platform::ui::WindowInspector(*rig.window).tap("exit"));
      ASSERT_TRUE(pumpUntil(
          [&] { return platform::ui::WindowInspector(*rig.window).tap("exit-confirm"); }));
      ASSERT_TRUE(runEnded(1)) << ::testing::PrintToString(rig.outcomes());
      break;
    }
    case StepEnd::applicationsEnd:
      platform::NotificationCenter::defaultCenter()->post(
          platform::ApplicationNotifications::willTerminate);
      ASSERT_TRUE(pumpUntil([&] { return face->received("start ended"); }));
      break;
  }
  EXPECT_TRUE(pumpUntil([&] { return root.expired() && step.expired(); }))
      << "the ended run's screens are still alive";
  ASSERT_TRUE(kit::testing::drainMainQueue());
  EXPECT_EQ(rig.outcomes(), row.outcomes);
  EXPECT_TRUE(handed.expired()) << "the module still holds the run's tracker";
  EXPECT_EQ(face->navigationMiddleware(), nullptr) << "the module still holds the step's screens";
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EntryRunEnd,
    ::testing::Values(
        ReleasedTrackerRow{"Completed",
                           StepEnd::result,
                           core::testing::nativeOutput(core::testing::faceOutput()),
                           {"complete"}},
        ReleasedTrackerRow{"LeftByThePerson",
                           StepEnd::result,
                           core::ExecutionResult::exit(core::ExecutionResult::ExitReason::userExit),
                           {"exit UserExit"}},
        ReleasedTrackerRow{
            "LeftThroughTheAlert", StepEnd::leaveThroughTheAlert, std::nullopt, {"exit UserExit"}},
        ReleasedTrackerRow{
            "FailedInTheStep", StepEnd::failure, std::nullopt, {"error genericException"}},
        ReleasedTrackerRow{
            "StoppedByTheApplicationsEnd", StepEnd::applicationsEnd, std::nullopt, {}}),
    kit::testing::RowName());

}  // namespace
}  // namespace umbrix::run_test
