// Start-up failures that end a run before its task starts: reported through
// onError on the main queue once startSDK has returned, the root container
// returned all the same.
// A token failure leaves nothing of the run behind and never reaches the
// common container (it would report under no token, or under an earlier
// run's); a step failure comes after the translation providers.

#include <gtest/gtest.h>

#include <stdexcept>

#include "Core/assembly/common_container.h"
#include "Core/assembly/flow_scope.h"
#include "Core/assembly/shared_container.h"
#include "Core/assembly/tests/start_up_test_support.h"
#include "Core/runtime/root_container_view_controller.h"
#include "platform/dispatch/main_queue.h"
#include "public-api/classic_parameters.h"
#include "public-api/talven_parameters.h"

namespace core::start_up_failures_test {
namespace {

using portica::IdvErrorType;
using start_up_testing::document;
using start_up_testing::facePhoto;
using start_up_testing::kFlowEnded;
using start_up_testing::outcomes;
using start_up_testing::rawToken;
using start_up_testing::RecordingLogger;
using start_up_testing::welcome;
using Steps = std::vector<std::shared_ptr<const portica::Step>>;

// Deliberately not derived from ::testing::Test: the suites below join it to either TestWithParam
// or Test, and a second Test base would make the test class ambiguous. For the same reason the
// preparation is in the constructor and destructor and not in SetUp and TearDown.
class StartUpFailureFixture {
 protected:
  // A manager for each test keeps its registrations and the objects made from them apart from
  // those of other tests. It is declared before the container, which is built on it.
  std::shared_ptr<platform::di::ContainerManager> manager =
      std::make_shared<platform::di::ContainerManager>();
  std::shared_ptr<SharedContainer> container = std::make_shared<SharedContainer>(manager);
  std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
  testing::CallbackRecorder recorded;

  // Registers one recorder for whatever label is asked for, so a test counts the reports of all
  // loggers together. The closure holds its own pointer to the recorder and not the fixture.
  StartUpFailureFixture() {
    // The run's loggers: start-up must report through them only with the
    // run's own token.
    platform::di::ParameterFactory<LoggerLabel, std::shared_ptr<const Logging>>(manager, "logger",
                                                                                {})
        .registerClosure([logger = logger](LoggerLabel) { return logger; });
  }

  // The main queue is shared by the whole process. Work left on it would run during a later test,
  // after this one's container and recorder are gone, so it is drained before the manager is
  // reset.
  ~StartUpFailureFixture() {
    // The dismissals that the failures queued.
    drainMainQueue();
    manager->reset();
  }

  // Runs what the main queue holds now, and what that queues in turn.
  static void drainMainQueue() {
    // The marker block is queued last, so once it has run, everything queued before it has run
    // too. The second round waits for what those blocks queued in their turn; work queued deeper
    // than that is not waited for.
    for (int turn = 0; turn < 2; ++turn) {
      bool drained = false;
      platform::mainQueue()->async([&] { drained = true; });
      platform::MainQueue::runUntil([&] { return drained; }, std::chrono::seconds(5));
    }
  }

  std::shared_ptr<platform::ui::controllers::ViewController> start(
      std::shared_ptr<const portica::SdkParameters> parameters) {
    return container->startSDK(std::move(parameters), recorded.callbacks());
  }

  // The run's registry, as i18n would take it; made now when start-up made
  // none.
  std::size_t registeredTranslationFactories() {
    // A token failure leaves no token from which a common container could be made, so one is
    // registered here first. If start-up already made the container, its registry is counted; if
    // not, a new and empty one is, which gives 0.
    const SDKToken token = testing::makeToken("https://127.0.0.1:9");
    container->sdkToken().registerClosure([token] { return token; });
    return container->commonContainer()()->translationsRegistry()()->factories.size();
  }
};

enum class Kind { talven, classic };

// The steps are used by classic rows; for the talven kind they are ignored and left empty.
struct FailureRow {
  std::string name;
  Kind kind;
  std::string token;
  Steps steps;
  IdvErrorType reported;
  // Decides two expected counts: a token failure has 0 flow-ended records and 0 translation
  // factories, a step failure has 1 and 3, because it comes after the run's token and its
  // translation providers are in place.
  bool isTokenFailure;
};

class StartUpFailures : public StartUpFailureFixture,
                        public ::testing::TestWithParam<FailureRow> {};

// The outcome is looked at twice, straight after startSDK and again after draining. Reporting from
// within the call would fail the first look, and reporting twice would fail the exact list of the
// second.
TEST_P(StartUpFailures, AreReportedOnTheMainQueueOnceStartSDKHasReturned) {
  const auto& row = GetParam();
  std::shared_ptr<const portica::SdkParameters> parameters;
  if (row.kind == Kind::talven) {
    parameters = std::make_shared<portica::TalvenParameters>(row.token, portica::Configuration{});
  } else {
    parameters = std::make_shared<portica::ClassicParameters>(row.token, row.steps,
                                                              portica::Configuration{});
  }
  const auto root = start(parameters);

  // The host presents whatever startSDK returns, so a failed start must still give it a root
  // container and not null.
  ASSERT_NE(std::dynamic_pointer_cast<RootContainerViewController>(root), nullptr);
  EXPECT_TRUE(outcomes(recorded).empty()) << "not inside startSDK";
  drainMainQueue();
  EXPECT_EQ(outcomes(recorded),
            std::vector<std::string>{"error " + std::string(portica::caseName(row.reported))});
  // Token failures are logged where the run's reports cannot go.
  EXPECT_EQ(logger->count(kFlowEnded), row.isTokenFailure ? 0u : 1u);
  // The records and the functions that logged them are two lists with matching positions, so the
  // index of a flow-ended record finds its function. The record has to come from the error handler
  // and not from another way of ending a run.
  const auto records = logger->records();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i] != kFlowEnded) continue;
    const auto function = logger->functions()[i];
    EXPECT_NE(function.find("handleError("), std::string::npos) << function;
  }
  // Kept for the end, because the helper registers a token and may make the common container,
  // which would disturb the checks above.
  EXPECT_EQ(registeredTranslationFactories(), row.isTokenFailure ? 0u : 3u);
}

// Each row is meant to break one rule. ClassicOfTalven has a valid step, so its token alone is at
// fault; the last three rows have a token that classic accepts, so the failure comes from their
// steps.
INSTANTIATE_TEST_SUITE_P(
    Table, StartUpFailures,
    ::testing::Values(
        FailureRow{
            "MalformedToken", Kind::talven, "not-a-token", {}, IdvErrorType::invalidToken, true},
        FailureRow{"TalvenWithoutIssuer",
                   Kind::talven,
                   rawToken({}, "run-1"),
                   {},
                   IdvErrorType::invalidToken,
                   true},
        FailureRow{"TalvenWithoutRun",
                   Kind::talven,
                   rawToken("talven", {}),
                   {},
                   IdvErrorType::genericException,
                   true},
        FailureRow{"ClassicOfTalven",
                   Kind::classic,
                   rawToken("talven", "run-1"),
                   {facePhoto()},
                   IdvErrorType::invalidToken,
                   true},
        FailureRow{
            "NoSteps", Kind::classic, rawToken({}, {}), {}, IdvErrorType::missingSteps, false},
        FailureRow{"SameKeyTwice",
                   Kind::classic,
                   rawToken({}, {}),
                   {document(), document()},
                   IdvErrorType::duplicateStep,
                   false},
        FailureRow{"WelcomeNotFirst",
                   Kind::classic,
                   rawToken({}, {}),
                   {document(), welcome()},
                   IdvErrorType::welcomeMustBeFirstStep,
                   false}),
    [](const auto& info) { return info.param.name; });

class StartUpTokenFailure : public StartUpFailureFixture, public ::testing::Test {};

// Nulls a caller can pass are refused like any bad parameter, never
// dereferenced.
TEST_F(StartUpTokenFailure, NullParametersOrANullStepAreInvalidParameters) {
  EXPECT_NE(std::dynamic_pointer_cast<RootContainerViewController>(start(nullptr)), nullptr);
  // The null follows a valid step, so a check of the first entry alone wouldn't find it. This
  // start also comes before the first failure was delivered, and both must still be reported: two
  // errors, not one.
  start(std::make_shared<portica::ClassicParameters>(rawToken({}, {}), Steps{document(), nullptr},
                                                     portica::Configuration{}));
  drainMainQueue();
  EXPECT_EQ(outcomes(recorded),
            (std::vector<std::string>{"error invalidSdkParameter", "error invalidSdkParameter"}));
}

// With no callbacks from the integrator, the container still provides a callbacks object whose
// onError can be called. Start-up can therefore end the run in the usual way, without asking at
// each place whether callbacks exist.
TEST_F(StartUpTokenFailure, WithoutCallbacksTheRunStillEndsAndItsScreenGoes) {
  const auto root = container->startSDK(
      std::make_shared<portica::TalvenParameters>("not-a-token", portica::Configuration{}),
      nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<RootContainerViewController>(root), nullptr);
  ASSERT_TRUE(container->callbacks()());
  EXPECT_NO_THROW(container->callbacks()()->onError()(
      portica::IdvError(IdvErrorType::genericException, std::nullopt, platform::UUID())));
}

TEST_F(StartUpTokenFailure, AfterAnEarlierRunIsNotReportedUnderItsToken) {
  start(std::make_shared<portica::ClassicParameters>(rawToken({}, {}), Steps{},
                                                     portica::Configuration{}));
  // Checked before the queue is drained: the report is logged within startSDK, while the
  // integrator's callback still waits on the main queue.
  ASSERT_EQ(logger->count(kFlowEnded), 1u);

  start(std::make_shared<portica::TalvenParameters>("not-a-token", portica::Configuration{}));
  drainMainQueue();
  EXPECT_EQ(outcomes(recorded),
            (std::vector<std::string>{"error missingSteps", "error invalidToken"}));
  // The token of the first run was accepted and its report is the one counted. A second record
  // would mean that the bad token's failure was reported with what the first run left in the
  // container.
  EXPECT_EQ(logger->count(kFlowEnded), 1u);
}

TEST_F(StartUpTokenFailure, NothingOfTheEarlierRunShowsThrough) {
  // Made on the same manager to reach the task identifier store that start-up uses. The store is
  // shared through the manager, so the pointer taken here shows what the next start does to it.
  auto stores = std::make_shared<CommonContainer>(manager, SDKToken{}, container->sdkParameters()(),
                                                  false, false, nullptr, nullptr);
  const auto taskIdStore = stores->workflowTaskIdStore()();
  taskIdStore->set("task-of-the-run-before");
  container->resolvedFontName().registerClosure([] { return std::optional<std::string>("Inter"); });

  start(std::make_shared<portica::TalvenParameters>("not-a-token", portica::Configuration{}));
  // Read without draining the queue: the stored task and the font name must be gone by the time
  // startSDK returns, even though this start fails on its token.
  EXPECT_EQ(taskIdStore->currentTaskId(), std::nullopt);
  EXPECT_EQ(container->resolvedFontName()(), std::nullopt);
}

TEST_F(StartUpTokenFailure, AThrowingOnErrorOfTheIntegratorDoesNotLeaveStartSDK) {
  auto callbacks = std::make_shared<const portica::Callbacks>(
      nullptr, [](const portica::IdvError&) { throw std::runtime_error("integrator"); }, nullptr);
  // The closure isn't called until the queue is drained, so the exception has two places where it
  // could escape. This covers the call itself and the next check covers the delivery.
  EXPECT_NO_THROW(container->startSDK(
      std::make_shared<portica::TalvenParameters>("not-a-token", portica::Configuration{}),
      callbacks));
  EXPECT_NO_THROW(drainMainQueue());
}

TEST_F(StartUpTokenFailure, KeepsTheRunsParametersAndCallbacks) {
  portica::Configuration configuration;
  // A theme has to be set for the container's theme to hold a value; without it the check below
  // would see an empty one.
  configuration.theme = portica::Theme{};
  const auto parameters = std::make_shared<portica::TalvenParameters>("not-a-token", configuration);
  start(parameters);
  EXPECT_EQ(container->sdkParameters()(), parameters);
  EXPECT_TRUE(container->theme()());
  // Keeps the first wrapped object alive. The one made by the second start then can't be placed at
  // the same address, which would make the two pointers compare equal.
  const auto first = container->callbacks()();
  EXPECT_EQ(container->callbacks()(), first);
  // The same parameters are passed again, so the new wrapper can be due to the start alone and not
  // to a change of input.
  start(parameters);
  EXPECT_NE(container->callbacks()(), first) << "a new run drops the wrapped callbacks";
}

}  // namespace
}  // namespace core::start_up_failures_test
