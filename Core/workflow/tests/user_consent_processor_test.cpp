// Whether the consent screen is needed, asked of the local service through
// the real API client; and the consent step's JSON form.

#include <gtest/gtest.h>

#include "Core/network/network_error.h"
#include "Core/network/tests/network_test_support.h"
#include "Core/workflow/internal_consent.h"
#include "Core/workflow/user_consent_processor.h"
#include "platform/coding/coding.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

// Runs the consent check against a local service and reads back from the service's request log
// what was sent. The fixture starts the service before each test, and a test sets the consents or
// scripts a failing response before it calls the processor. The tests cover the yes or no answer,
// the order of the two requests, failures of either one, and malformed answers. A last test, which
// needs no service, covers the JSON form of the consent step.
constexpr const char* kLocationPath = "/v3.5/applicants/applicant-1/location";
constexpr const char* kConsentsPath = "/v3.5/applicants/applicant-1/consents";

class UserConsentServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { service.start(); }

  // Call this only once the service has started, since the token carries its base URL. Each call
  // builds a new client, but they share the fixture's sleeper, so retry waits add up over a test.
  UserConsentProcessor processor() {
    const SDKToken token = testing::makeToken(service.baseURL());
    return UserConsentProcessor(testing::makePralixNetworkClient(token, sleeper.sleeper()), token);
  }

  // Keeps the order of the service's log, so comparing the result also checks which request came
  // first.
  std::vector<std::string> paths() const {
    std::vector<std::string> seen;
    for (const auto& request : service.requests())
      seen.push_back(request.method + " " + request.path);
    return seen;
  }

  sandbox::SandboxService service;
  testing::RecordingSleeper sleeper;
};

struct ConsentAnswerRow {
  std::string name;
  std::string consents;
  bool required;
};

// The parameter comes in through WithParamInterface because the fixture already derives from Test;
// TestWithParam would add a second Test base.
class UserConsentAnswerTest : public UserConsentServiceTest,
                              public ::testing::WithParamInterface<ConsentAnswerRow> {};

TEST_P(UserConsentAnswerTest, IsNeededWhenARequiredConsentIsNotGranted) {
  service.setApplicantConsents(GetParam().consents);
  EXPECT_EQ(processor().doesUserRequireConsentPresentation({}), GetParam().required);
  // The location update has to precede the consents request, and both are sent even when the
  // answer is an empty list.
  EXPECT_EQ(paths(), (std::vector<std::string>{std::string("PATCH ") + kLocationPath,
                                               std::string("GET ") + kConsentsPath}));
}

// The last two rows differ only in the "required" flag of the consent "b", which is not granted:
// false gives no screen, true gives one.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserConsentAnswerTest,
    ::testing::Values(ConsentAnswerRow{"NoConsents", "[]", false},
                      ConsentAnswerRow{"OnlyAnOptionalOneMissing",
                                       R"([{"name": "a", "granted": true, "required": true},
                             {"name": "b", "granted": false, "required": false}])",
                                       false},
                      ConsentAnswerRow{"ARequiredOneMissing",
                                       R"([{"name": "a", "granted": true, "required": true},
                             {"name": "b", "granted": false, "required": true}])",
                                       true}),
    kit::testing::RowName());

TEST_F(UserConsentServiceTest, AFailingLocationRequestFailsWithoutAskingForConsents) {
  service.script("PATCH", kLocationPath, {sandbox::ScriptedResponse(404)});
  const auto error =
      testing::failureOf([&] { processor().doesUserRequireConsentPresentation({}); });
  EXPECT_NE(testing::as<NetworkError>(error), nullptr);
  // An empty log for this path shows that the failure stopped the check before its second request.
  EXPECT_TRUE(service.requests(kConsentsPath).empty());
}

TEST_F(UserConsentServiceTest, AServerErrorFailsAfterTheRetries) {
  service.script("GET", kConsentsPath, {sandbox::ScriptedResponse(500)});
  const auto error =
      testing::failureOf([&] { processor().doesUserRequireConsentPresentation({}); });
  EXPECT_NE(error, nullptr);
  // Four requests are the first attempt plus three retries, with one recorded wait before each
  // retry.
  EXPECT_EQ(service.requests(kConsentsPath).size(), 4u);
  EXPECT_EQ(sleeper.waits().size(), 3u);
}

TEST_F(UserConsentServiceTest, AnAnswerThatIsNoListOfConsentsFails) {
  // The first answer is an object around the list instead of the list itself; the second is a list
  // whose "granted" is a string, not a boolean.
  for (const char* answer : {R"({"consents": []})", R"([{"name": "a", "granted": "yes",
                                                         "required": true}])"}) {
    service.setApplicantConsents(answer);
    EXPECT_NE(testing::failureOf([&] { processor().doesUserRequireConsentPresentation({}); }),
              nullptr)
        << answer;
  }
}

// Encoding a default consent step and decoding it again must keep its module and key.
TEST(InternalConsentTest, RoundTripsThroughJSONAndNeedsAllThreeKeys) {
  const std::string text = platform::JSONEncoder().encodeToString(InternalConsent());
  const auto read = platform::JSONDecoder().decode<InternalConsent>(text);
  EXPECT_EQ(read.module(), portica::Module::hosted("consent", "1"));
  EXPECT_EQ(read.key(), "consent");
  // Each text leaves out one key, in the order module, options, key; the options are required even
  // though they may be an empty object.
  for (const char* missing :
       {R"({"options": {}, "key": "consent"})",
        R"({"module": {"type": "hosted", "module": "consent"}, "key": "consent"})",
        R"({"module": {"type": "hosted", "module": "consent"}, "options": {}})"}) {
    EXPECT_THROW(platform::JSONDecoder().decode<InternalConsent>(missing), platform::DecodingError)
        << missing;
  }
}

}  // namespace
}  // namespace core
