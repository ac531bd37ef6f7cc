// The classic navigator's consent step against the local service, through
// the real consent check and API client.

#include <gtest/gtest.h>

#include <thread>

#include "Core/network/tests/network_test_support.h"
#include "Core/workflow/classic_navigator.h"
#include "Core/workflow/tests/classic_navigator_test_support.h"
#include "Core/workflow/user_consent_processor.h"
#include "platform/dispatch/cancellation_error.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

// Runs the classic navigator's initialize against the sandbox service and checks whether a consent
// step ends up among the integrator's steps. The navigator asks for consents through a
// UserConsentProcessor with a real network client, while a recording sleeper is handed to that
// client. The table test compares the resulting step order and the number of requests per path.
// The last test stops initialize while the service holds back its answer.
constexpr const char* kApplicantLocation = "/v3.5/applicants/applicant-1/location";
constexpr const char* kApplicantConsents = "/v3.5/applicants/applicant-1/consents";

struct ClassicConsentRow {
  std::string name;
  bool consentsEnabled;
  std::optional<sandbox::ScriptedResponse> consentsAnswer;  // none: the built-in answer
  std::vector<std::string> ids;
  // Expected requests for the consents only; any number above zero also means exactly one location
  // request.
  std::size_t consentRequests;
};

class ClassicConsentTest : public ::testing::TestWithParam<ClassicConsentRow> {
 protected:
  void SetUp() override {
    // A required consent not yet granted is the built-in answer, so a row without a scripted one
    // gets the consent step.
    service.setApplicantConsents(R"([{"name": "privacy", "granted": false, "required": true}])");
    service.start();
  }

  ClassicNavigator navigator() {
    const SDKToken token = testing::makeToken(service.baseURL());
    return ClassicNavigator(std::make_shared<testing::CameraLogRecorder>(),
                            std::make_shared<UserConsentProcessor>(
                                testing::makePralixNetworkClient(token, sleeper.sleeper()), token),
                            {testing::welcomeStep(), testing::facePhotoStep()});
  }

  sandbox::SandboxService service;
  testing::RecordingSleeper sleeper;
};

TEST_P(ClassicConsentTest, InsertsTheConsentStepWhenTheServiceAsksForIt) {
  const auto& row = GetParam();
  if (row.consentsAnswer) service.script("GET", kApplicantConsents, {*row.consentsAnswer});
  auto classic = navigator();
  // Has to come before instructions() and prefetch(), because the consent check here settles which
  // steps they give.
  classic.initialize(testing::consentsEnabled(row.consentsEnabled), {});
  const auto first = testing::readAvailable(classic.instructions({}), 1);
  auto ids = testing::idsOf(classic.prefetch({}));
  // The first step arrives through the channel and prefetch() gives those after it. For
  // "Required", "welcome" is put in front of "consent" and "facePhoto".
  ids.insert(ids.begin(), first.elements.at(0).instruction().id);
  EXPECT_EQ(ids, row.ids);
  EXPECT_EQ(service.requests(kApplicantConsents).size(), row.consentRequests);
  // FailingRequest expects four consents requests but still one location request, so only the
  // consents request is repeated.
  EXPECT_EQ(service.requests(kApplicantLocation).size(), row.consentRequests > 0 ? 1u : 0u);
}

// Only an ungranted required consent adds the step. A 503 or an undecodable answer leaves the
// integrator's steps as they are rather than failing initialize, and the undecodable answer is not
// asked for again.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassicConsentTest,
    ::testing::Values(
        ClassicConsentRow{"Required", true, std::nullopt, {"welcome", "consent", "facePhoto"}, 1},
        ClassicConsentRow{"NotRequired",
                          true,
                          sandbox::ScriptedResponse(
                              200, R"([{"name": "privacy", "granted": true, "required": true}])"),
                          {"welcome", "facePhoto"},
                          1},
        ClassicConsentRow{
            "FailingRequest", true, sandbox::ScriptedResponse(503), {"welcome", "facePhoto"}, 4},
        ClassicConsentRow{"UndecodableAnswer",
                          true,
                          sandbox::ScriptedResponse(200, R"({"required": true})"),
                          {"welcome", "facePhoto"},
                          1},
        ClassicConsentRow{
            "TurnedOffByTheRemoteConfiguration", false, std::nullopt, {"welcome", "facePhoto"}, 0}),
    kit::testing::RowName());

TEST(ClassicConsentStopTest, AStopEndsTheWaitForTheService) {
  sandbox::SandboxService service;
  // Only the stop ends this wait; the service's own stop cuts it short at the end.
  service.script("PATCH", kApplicantLocation,
                 {sandbox::ScriptedResponse(200, "{}", std::chrono::minutes(5))});
  service.start();
  testing::RecordingSleeper sleeper;
  const SDKToken token = testing::makeToken(service.baseURL());
  ClassicNavigator navigator(std::make_shared<testing::CameraLogRecorder>(),
                             std::make_shared<UserConsentProcessor>(
                                 testing::makePralixNetworkClient(token, sleeper.sleeper()), token),
                             {testing::facePhotoStep()});
  // Written by the thread and read only after join(). It is declared before the thread, so it
  // outlives it even when the assertion below returns early.
  std::exception_ptr failure;
  std::jthread run([&](std::stop_token stop) {
    failure =
        testing::failureOf([&] { navigator.initialize(testing::consentsEnabled(true), stop); });
  });
  // Stopping before the request has arrived would not test the wait itself.
  ASSERT_TRUE(testing::eventually([&] { return !service.requests(kApplicantLocation).empty(); }));
  run.request_stop();
  run.join();
  // Unlike a failing service, a stop must leave initialize as an error instead of continuing
  // without the consent step.
  EXPECT_NE(testing::as<platform::CancellationError>(failure), nullptr);
  service.stop();
}

}  // namespace
}  // namespace core
