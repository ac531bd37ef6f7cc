// What comes right after a run ended, while its screen may still be going
// away: a new run, whose screen is shown and goes on to its end, or a screen
// of the application's own, which is shown and stays.
// Transitions and the integrator's timers run on a virtual clock, so "100 ms
// later" is a place in the order of events, not a race with the wall clock.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "entry/tests/umbrix_test_support.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "public-api/talven_parameters.h"
#include "tests/support/row_name.h"

namespace umbrix::back_to_back_test {
namespace {

using platform::ui::controllers::animationDuration;
using platform::ui::controllers::testing::CapturedWarnings;
using testing::EntryRig;
using testing::Face;
using testing::ModalPresentationStyle;
using testing::ViewController;

class BackToBack : public testing::EntryWindowTest {
 protected:
  void SetUp() override {
    EntryWindowTest::SetUp();
    rig.face->script = Face::passes;
  }

  // A run (a classic one unless given) with an entry object let go of at
  // once; `then` runs inside its onComplete or onError, before the outcome
  // is noted.
  void startRun(bool animated, std::function<void()> then = {},
                std::shared_ptr<const portica::SdkParameters> parameters = nullptr) {
    std::make_shared<Umbrix>(parameters ? std::move(parameters) : rig.classicRun(),
                             rig.callbacks(std::move(then)))
        ->start(*rig.presenter, ModalPresentationStyle::fullScreen, animated);
  }

  // Schedules the work on the application's clock from the main queue.
  void onMainQueueAfter(double seconds, std::function<void()> work) {
    platform::mainQueue()->async([clock = clock_, seconds, work = std::move(work)] {
      clock->schedule(animationDuration(seconds), work);
    });
  }

  EntryRig rig;
};

enum class When { insideOnComplete, nextTurn, later };

struct BackToBackRow {
  std::string name;
  When when;
  double seconds;
  // Whether the first run's screen is still sliding away as the second
  // starts; not looked at off the main thread.
  std::optional<bool> earlierGoingAway;
};

class SecondRun : public BackToBack, public ::testing::WithParamInterface<BackToBackRow> {};

TEST_P(SecondRun, ReachesOnCompleteHoweverSoonItStarts) {
  const auto& row = GetParam();
  CapturedWarnings warnings;
  std::optional<bool> goingAway;
  auto startSecond = [this, &goingAway] {
    if (platform::MainQueue::isMainThread()) {
      const auto earlier = rig.presentedRoot();
      goingAway = earlier && earlier->isBeingDismissed();
    }
    startRun(true);
  };
  std::function<void()> then;
  switch (row.when) {
    case When::insideOnComplete:
      then = startSecond;
      break;
    case When::nextTurn:
      then = [startSecond] { platform::mainQueue()->async(startSecond); };
      break;
    case When::later:
      then = [this, startSecond, seconds = row.seconds] { onMainQueueAfter(seconds, startSecond); };
      break;
  }

  startRun(false, then);
  ASSERT_TRUE(pumpUntil([&] { return rig.outcomes().size() == 1; }));
  // The first screen starts to go away, then the second run comes when the
  // row says.
  runMainQueueTurn();
  if (row.when == When::later) advance(row.seconds);
  EXPECT_EQ(goingAway, row.earlierGoingAway);

  ASSERT_TRUE(pumpUntil([&] { return rig.outcomes().size() == 2; }))
      << ::testing::PrintToString(rig.outcomes());
  settle();
  EXPECT_EQ(rig.outcomes(), (std::vector<std::string>{"complete", "complete"}));
  EXPECT_FALSE(rig.presenter->hasPresentedViewController());
  EXPECT_EQ(warnings.text().find("refused"), std::string::npos) << warnings.text();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SecondRun,
    ::testing::Values(BackToBackRow{"InsideOnComplete", When::insideOnComplete, 0, std::nullopt},
                      BackToBackRow{"OnTheNextMainQueueTurn", When::nextTurn, 0, true},
                      BackToBackRow{"After100ms", When::later, 0.1, true},
                      BackToBackRow{"After300ms", When::later, 0.3, true},
                      BackToBackRow{"After1s", When::later, 1, false}),
    kit::testing::RowName());

enum class Ending { complete, failedInTheFlow, failedAtOnce };

struct OwnScreenRow {
  std::string name;
  Ending ending;
  When when;
  double seconds;
};

class ApplicationScreen : public BackToBack, public ::testing::WithParamInterface<OwnScreenRow> {
 protected:
  // A workflow run that the service ends with an error at its first poll.
  std::shared_ptr<const portica::SdkParameters> failingWorkflowRun() {
    sandbox::SandboxWorkflowRun run;
    run.id = "run-failing";
    run.states = {sandbox::SandboxRunState{"error", std::nullopt, {}}};
    run.disableWelcomeScreen = true;
    rig.service.addWorkflowRun(run);
    return std::make_shared<portica::TalvenParameters>(
        core::start_up_testing::rawToken("talven", "run-failing", rig.service.baseURL()),
        portica::Configuration{});
  }
};

// As a host does when a run ends: from the callback, on the main queue or on
// a timer, it presents a screen of its own on the presenter it gave the kit.
TEST_P(ApplicationScreen, IsShownAfterTheRunAndStays) {
  const auto& row = GetParam();
  CapturedWarnings warnings;
  const auto own = std::make_shared<ViewController>();
  // What the host saw; held by the work, which may run after the test ended
  // early at a failed step.
  struct Shown {
    std::optional<bool> kitScreenGoingAway;
    std::optional<bool> accepted;
  };
  const auto shown = std::make_shared<Shown>();
  auto showOwn = [presenter = rig.presenter, own, shown] {
    const auto kitScreen = presenter->presentedViewController();
    shown->kitScreenGoingAway = kitScreen && kitScreen->isBeingDismissed();
    shown->accepted = presenter->present(own, true);
  };
  std::function<void()> then = [showOwn] { platform::mainQueue()->async(showOwn); };
  if (row.when == When::later) {
    then = [this, showOwn, seconds = row.seconds] { onMainQueueAfter(seconds, showOwn); };
  }
  std::shared_ptr<const portica::SdkParameters> parameters;
  switch (row.ending) {
    case Ending::complete:
      parameters = rig.classicRun();
      break;
    case Ending::failedInTheFlow:
      parameters = failingWorkflowRun();
      break;
    case Ending::failedAtOnce:
      parameters =
          std::make_shared<portica::TalvenParameters>("not-a-token", portica::Configuration{});
      break;
  }
  // A run lasts longer than its screen's slide in; one that fails at once
  // ends while it still slides in.
  startRun(row.ending == Ending::failedAtOnce, then, std::move(parameters));

  ASSERT_TRUE(pumpUntil([&] { return rig.outcomes().size() == 1; }));
  runMainQueueTurn();
  if (row.when == When::later) advance(row.seconds);
  EXPECT_EQ(shown->kitScreenGoingAway, true) << "the kit's screen is still on its way out";
  EXPECT_EQ(shown->accepted, true);

  settle();
  EXPECT_EQ(rig.presenter->presentedViewController(), own);
  EXPECT_EQ(own->appearance(), ViewController::Appearance::appeared);
  EXPECT_FALSE(own->isBeingDismissed());
  EXPECT_EQ(warnings.text().find("refused"), std::string::npos) << warnings.text();
  const char* outcome = row.ending == Ending::complete          ? "complete"
                        : row.ending == Ending::failedInTheFlow ? "error genericException"
                                                                : "error invalidToken";
  EXPECT_EQ(rig.outcomes(), std::vector<std::string>{outcome});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ApplicationScreen,
    ::testing::Values(
        OwnScreenRow{"AfterOnCompleteOnTheNextMainQueueTurn", Ending::complete, When::nextTurn, 0},
        OwnScreenRow{"AfterOnComplete0msLater", Ending::complete, When::later, 0},
        OwnScreenRow{"AfterOnComplete100msLater", Ending::complete, When::later, 0.1},
        OwnScreenRow{"AfterOnComplete300msLater", Ending::complete, When::later, 0.3},
        OwnScreenRow{"AfterOnErrorOnTheNextMainQueueTurn", Ending::failedInTheFlow, When::nextTurn,
                     0},
        OwnScreenRow{"AfterOnError0msLater", Ending::failedInTheFlow, When::later, 0},
        OwnScreenRow{"AfterOnError100msLater", Ending::failedInTheFlow, When::later, 0.1},
        OwnScreenRow{"AfterOnError300msLater", Ending::failedInTheFlow, When::later, 0.3},
        OwnScreenRow{"AfterAnAtOnceOnErrorOnTheNextMainQueueTurn", Ending::failedAtOnce,
                     When::nextTurn, 0},
        OwnScreenRow{"AfterAnAtOnceOnError0msLater", Ending::failedAtOnce, When::later, 0},
        OwnScreenRow{"AfterAnAtOnceOnError100msLater", Ending::failedAtOnce, When::later, 0.1},
        OwnScreenRow{"AfterAnAtOnceOnError300msLater", Ending::failedAtOnce, When::later, 0.3}),
    kit::testing::RowName());

// Each run starts 50 ms after the one before completed, the screen before
// still sliding in (an animated start) or away (one without animation).
TEST_F(BackToBack, TwentyRunsFiftyMillisecondsApartEachEndWithOneCallback) {
  constexpr std::size_t kRuns = 20;
  CapturedWarnings warnings;
  std::atomic<std::size_t> started = 0;
  std::function<void()> startNext;
  startNext = [&] {
    const auto run = ++started;
    startRun(run % 2 == 0, [&] {
      if (started < kRuns) onMainQueueAfter(0.05, startNext);
    });
  };

  startNext();
  for (std::size_t run = 1; run <= kRuns; ++run) {
    ASSERT_TRUE(pumpUntil([&] { return rig.outcomes().size() >= run; }))
        << ::testing::PrintToString(rig.outcomes());
    runMainQueueTurn();
    advance(0.05);
  }
  settle();
  EXPECT_EQ(started, kRuns);
  EXPECT_EQ(rig.outcomes(), std::vector<std::string>(kRuns, "complete"));
  EXPECT_FALSE(rig.presenter->hasPresentedViewController());
  EXPECT_EQ(warnings.text().find("refused"), std::string::npos) << warnings.text();
}

}  // namespace
}  // namespace umbrix::back_to_back_test
