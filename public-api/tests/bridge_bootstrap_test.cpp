/*
 * Checks the JSON form of the two bootstrap payloads: the classic one, with a module and optional
 * task identifiers, and the workflow one, with a required task. Fixtures are written out and
 * compared with exact text, then read back. Two encodings are in play: the shared helper's compact
 * text, which keeps property order, and the bridge's sorted, pretty-printed text. Tables of
 * malformed payloads pin the kind and path of each decoding error.
 */
#include <gtest/gtest.h>

#include <string>

#include "public-api/bridge_bootstrap.h"
#include "public-api/tests/json_test_support.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::decoded;
using checks::encoded;
using checks::expectFailure;
using checks::Failure;
using checks::Kind;

// How the bridge writes a payload into the page.
template <class T>
std::string bridgeText(const T& payload) {
  // Both flags are needed to match the expected texts below: one fixes the member order, the other
  // the line breaks, the indentation and the space before each colon.
  platform::JSONEncoder encoder;
  encoder.outputFormatting =
      platform::OutputFormatting::sortedKeys | platform::OutputFormatting::prettyPrinted;
  return encoder.encodeToString(payload);
}

// The context shared by the classic tests. Its values are given by position, so they must follow
// the declared member order; the neighbouring booleans would swap without a compile error. The
// theme sets just its mode, and the absent optionals must leave no trace in the expected text.
BridgeContext smallContext() {
  return BridgeContext{
      BridgeContextConfiguration{false, true, "en", Navigation{NavigationBar::backOnly}, false,
                                 false, true,
                                 Theme{std::nullopt, ThemeMode::dark, std::nullopt, std::nullopt,
                                       std::nullopt, std::nullopt, std::nullopt},
                                 std::nullopt},
      Integration{"native", "2.0.1"},
      OS{"ios", "17.4"},
      Permission{false},
      Platform::ios,
      "2.0.1"};
}

// Builds a configuration map from JSON text by way of the decoder, so a test can state nested
// values of mixed kinds without constructing each JSONAny by hand.
std::map<std::string, JSONAny> anyMap(std::string_view json) {
  return decoded<std::map<std::string, JSONAny>>(json);
}

// A classic payload for a document module with task identifiers, as the
// hosted page receives it: keys sorted at every level, pretty-printed.
constexpr std::string_view kClassicPayload = R"({
  "bootstrap" : {
    "clientConfiguration" : {
      "token" : "sdk-token-123"
    },
    "configuration" : {
      "countries" : [
        "DE",
        "FR"
      ],
      "maxAttempts" : 3,
      "quality" : 0.85,
      "settings" : {
        "nfc" : null,
        "strict" : true
      }
    },
    "module" : {
      "module" : "document",
      "type" : "hosted",
      "version" : "1"
    },
    "talven" : {
      "taskDefinitionId" : "document-capture",
      "taskId" : "task-42",
      "workflowRunId" : "run-7"
    }
  },
  "context" : {
    "configuration" : {
      "enableBiometricCallbacks" : false,
      "enableCallbacks" : true,
      "language" : "en",
      "navigation" : {
        "navigationBar" : "BackOnly"
      },
      "supportsBack" : false,
      "supportsExit" : false,
      "supportsExternalLink" : true,
      "theme" : {
        "mode" : "Dark"
      }
    },
    "integration" : {
      "name" : "native",
      "version" : "2.0.1"
    },
    "os" : {
      "name" : "ios",
      "version" : "17.4"
    },
    "permission" : {
      "alwaysRequestPermissions" : false
    },
    "platform" : "ios",
    "version" : "2.0.1"
  }
})";

// The object behind kClassicPayload; the two must be changed together. Its configuration is
// deliberately out of order, with "settings" before "countries" and "strict" before "nfc", so that
// the sorted text differs from the input. The array keeps its order, DE before FR. The last member
// is the previous state, left absent here.
ManuallyMappedBridgeBootstrap classicPayload() {
  return ManuallyMappedBridgeBootstrap{
      ClassicBootstrap{ClientConfiguration{"sdk-token-123"},
                       anyMap(R"({"settings": {"strict": true, "nfc": null}, "maxAttempts": 3,
                     "quality": 0.85, "countries": ["DE", "FR"]})"),
                       Module::hosted("document", "1"),
                       TalvenTaskInfo{"document-capture", "task-42", "run-7"}},
      smallContext(), std::nullopt};
}

TEST(ManuallyMappedBridgeBootstrap, WritesSortedAndPrettyPrinted) {
  // Compares the whole text, so a change in spacing, member order or number format fails as well
  // as a wrong value.
  EXPECT_EQ(bridgeText(classicPayload()), kClassicPayload);
}

TEST(ManuallyMappedBridgeBootstrap, ReadsItsOwnText) {
  // Starts from the text and not from the object, then spot-checks members from different depths
  // before the final comparison covers the rest.
  const auto payload = decoded<ManuallyMappedBridgeBootstrap>(kClassicPayload);
  EXPECT_EQ(payload.bootstrap.clientConfiguration.token, "sdk-token-123");
  EXPECT_EQ(payload.bootstrap.module, Module::hosted("document", "1"));
  EXPECT_EQ(payload.bootstrap.talven.taskId, "task-42");
  // The number 3 has to come back as a 64-bit integer; a double holding 3.0 would be another
  // alternative of the value and compare unequal.
  EXPECT_EQ(payload.bootstrap.configuration.at("maxAttempts").value(),
            JSONAny::Value(std::int64_t{3}));
  EXPECT_EQ(payload.context.platform, Platform::ios);
  EXPECT_FALSE(payload.previousState.has_value());
  // Writing the decoded payload again must give the same text, which also catches members that the
  // checks above don't look at.
  EXPECT_EQ(bridgeText(payload), kClassicPayload);
}

// Separates an absent member from an empty object: with its three identifiers missing, the task
// information is still written as {}, and so is the configuration. Reading requires both members,
// so leaving them out would produce a payload that can't be read back.
TEST(ManuallyMappedBridgeBootstrap, EmptyTaskInfoAndConfigurationAreEmptyObjects) {
  auto payload = classicPayload();
  payload.bootstrap.configuration = {};
  payload.bootstrap.talven = TalvenTaskInfo{std::nullopt, std::nullopt, std::nullopt};
  // The compact helper keeps property order, so the module starts with "type" here, whereas the
  // sorted text starts it with "module".
  const auto text = encoded(payload.bootstrap);
  EXPECT_EQ(text, R"({"clientConfiguration":{"token":"sdk-token-123"},"configuration":{},)"
                  R"("module":{"type":"hosted","module":"document","version":"1"},"talven":{}})");
}

TEST(RawJSONBridgeBootstrap, WritesSortedAndPrettyPrinted) {
  // A context with its optional members absent and an empty language. The expected text keeps
  // "language" as "", because an empty string is a value, and drops the absent members entirely.
  const RawJSONBridgeBootstrap payload{
      BridgeContext{
          BridgeContextConfiguration{std::nullopt, std::nullopt, "", std::nullopt, std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt, std::nullopt},
          std::nullopt, std::nullopt, std::nullopt, Platform::ios, "2.0.1"},
      decoded<JSONAny>(R"({"step": 2})"),
      TalvenBootstrap{
          ClientConfiguration{"t"},
          Talven{anyMap(R"({"mode": "selfie"})"), TalvenTask{"face-photo", "task-1"}, "run-9"}}};
  // Its own property order puts the context first; sorted keys do not.
  EXPECT_EQ(encoded(payload).rfind(R"({"context":)", 0), 0u) << encoded(payload);
  // Sorting moves "bootstrap" ahead of "context" and applies inside nested objects too, as with
  // "configuration", "task" and "workflowRunId" in the task data.
  EXPECT_EQ(bridgeText(payload), R"({
  "bootstrap" : {
    "clientConfiguration" : {
      "token" : "t"
    },
    "talven" : {
      "configuration" : {
        "mode" : "selfie"
      },
      "task" : {
        "taskDefinitionId" : "face-photo",
        "taskId" : "task-1"
      },
      "workflowRunId" : "run-9"
    }
  },
  "context" : {
    "configuration" : {
      "language" : ""
    },
    "platform" : "ios",
    "version" : "2.0.1"
  },
  "previousState" : {
    "step" : 2
  }
})");
}

// Follows the optional previous state through its three forms: absent, present but null, and
// present with content.
TEST(BridgeBootstrap, PreviousState) {
  auto payload = classicPayload();
  // An absent state leaves out the member name itself, not just its value.
  EXPECT_EQ(encoded(payload).find("previousState"), std::string::npos);

  // A previous state holding null is written as null, and reads back absent.
  payload.previousState = decoded<JSONAny>("null");
  const auto text = encoded(payload);
  EXPECT_NE(text.find(R"("previousState":null)"), std::string::npos) << text;
  // The null form doesn't survive a round trip: it is written as null, but reading turns null into
  // an absent state. Code that reads a payload therefore can't tell the two apart.
  EXPECT_FALSE(decoded<ManuallyMappedBridgeBootstrap>(text).previousState.has_value());

  // Mixes an integer, a fraction and text in one array to show that each element keeps its kind
  // through writing and reading.
  payload.previousState = decoded<JSONAny>(R"({"page": [1, 2.5, "three"]})");
  const auto restored = decoded<ManuallyMappedBridgeBootstrap>(encoded(payload));
  // Has to be an ASSERT, since the next line dereferences the optional and must not run when it is
  // empty.
  ASSERT_TRUE(restored.previousState.has_value());
  EXPECT_EQ(restored.previousState->value(), payload.previousState->value());
}

// The workflow payload with one member replaced.
constexpr std::string_view kWorkflowPayload =
    R"({"context": {"configuration": {"language": "en"}, "platform": "ios", "version": "1"},
        "bootstrap": {"clientConfiguration": {"token": "t"},
                      "talven": {"configuration": {}, "workflowRunId": "run",
                                 "task": {"taskDefinitionId": "d", "taskId": "i"}}}})";

TEST(RawJSONBridgeBootstrap, ReadsAbsentPreviousState) {
  EXPECT_FALSE(decoded<RawJSONBridgeBootstrap>(kWorkflowPayload).previousState.has_value());
  std::string withNull(kWorkflowPayload);
  // Position 1 is just after the opening brace, so the text becomes {"previousState": null,
  // "context": ... and the trailing comma keeps it valid JSON.
  withNull.insert(1, R"("previousState": null, )");
  EXPECT_FALSE(decoded<RawJSONBridgeBootstrap>(withNull).previousState.has_value());
  json_checks::expectRoundTrip<RawJSONBridgeBootstrap>(kWorkflowPayload);
}

// Runs once for each Failure row: a test name, the JSON, the expected error kind and the path,
// plus the name of the missing key in keyNotFound rows.
class RawJSONBridgeBootstrapFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(RawJSONBridgeBootstrapFailureTest, FailsWithKindAndPath) {
  expectFailure<RawJSONBridgeBootstrap>(GetParam());
}

// Wraps a talven value in an otherwise valid workflow payload, so that a failure can come from
// that value alone. The argument is pasted in as it stands and must be a complete JSON value; the
// closing "}}" ends the bootstrap and the payload.
std::string workflowWithTalven(std::string_view talven) {
  return R"({"context": {"configuration": {"language": "en"}, "platform": "ios", "version": "1"},
             "bootstrap": {"clientConfiguration": {"token": "t"}, "talven": )" +
         std::string(talven) + "}}";
}

// For a missing key the path names the object that lacks it, and the key is given separately:
// without "taskId" the path is bootstrap.talven.task. For a wrong type the path ends at the member
// itself. Some rows hold two faults and so pin the reading order as well: "WithoutToken" also has
// an empty talven, yet the token must be reported, and the last two rows have an empty bootstrap,
// yet the context must fail first.
INSTANTIATE_TEST_SUITE_P(
    RawJSONBridgeBootstrap, RawJSONBridgeBootstrapFailureTest,
    ::testing::Values(
        Failure{"TalvenWithoutWorkflowRunId",
                workflowWithTalven(R"({"configuration": {}, "task": {"taskDefinitionId": "d",
                                       "taskId": "i"}})"),
                Kind::keyNotFound, "bootstrap.talven", "workflowRunId"},
        Failure{"TaskWithoutTaskId",
                workflowWithTalven(R"({"configuration": {}, "workflowRunId": "r",
                                       "task": {"taskDefinitionId": "d"}})"),
                Kind::keyNotFound, "bootstrap.talven.task", "taskId"},
        Failure{"ConfigurationNotAnObject",
                workflowWithTalven(R"({"configuration": [1], "workflowRunId": "r",
                                       "task": {"taskDefinitionId": "d", "taskId": "i"}})"),
                Kind::typeMismatch, "bootstrap.talven.configuration"},
        Failure{"WithoutToken",
                R"({"context": {"configuration": {"language": "en"}, "platform": "ios",
                    "version": "1"}, "bootstrap": {"clientConfiguration": {}, "talven": {}}})",
                Kind::keyNotFound, "bootstrap.clientConfiguration", "token"},
        Failure{"WithoutContext", R"({"bootstrap": {}})", Kind::keyNotFound, "<root>", "context"},
        Failure{"ContextFailureFailsThePayload",
                R"({"context": {"configuration": {}, "platform": "ios", "version": "1"},
                    "bootstrap": {}})",
                Kind::keyNotFound, "context.configuration", "language"}),
    kit::testing::RowName());

// The same scheme for the classic bootstrap, decoded on its own, so paths start at its members and
// carry no "bootstrap." prefix.
class ClassicBootstrapFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(ClassicBootstrapFailureTest, FailsWithKindAndPath) {
  expectFailure<ClassicBootstrap>(GetParam());
}

// The first two rows show that missing and null are different errors for a required member: a
// missing talven gives keyNotFound at the root, a null one gives valueNotFound at "talven". The
// last row shows that an optional member is still checked when present: "taskId" may be absent,
// but the number 42 is a type mismatch and isn't converted to text.
INSTANTIATE_TEST_SUITE_P(
    ClassicBootstrap, ClassicBootstrapFailureTest,
    ::testing::Values(
        // Required although every member of it is optional.
        Failure{"WithoutTalven",
                R"({"clientConfiguration": {"token": "t"}, "configuration": {},
                    "module": {"type": "hosted", "module": "document", "version": "1"}})",
                Kind::keyNotFound, "<root>", "talven"},
        Failure{"NullTalven",
                R"({"clientConfiguration": {"token": "t"}, "configuration": {}, "talven": null,
                    "module": {"type": "hosted", "module": "document", "version": "1"}})",
                Kind::valueNotFound, "talven"},
        Failure{"ConfigurationNotAnObject",
                R"({"clientConfiguration": {"token": "t"}, "configuration": "x", "talven": {},
                    "module": {"type": "hosted", "module": "document", "version": "1"}})",
                Kind::typeMismatch, "configuration"},
        Failure{"WithoutModule",
                R"({"clientConfiguration": {"token": "t"}, "configuration": {}, "talven": {}})",
                Kind::keyNotFound, "<root>", "module"},
        Failure{"TaskIdNotText",
                R"({"clientConfiguration": {"token": "t"}, "configuration": {},
                    "talven": {"taskId": 42},
                    "module": {"type": "hosted", "module": "document", "version": "1"}})",
                Kind::typeMismatch, "talven.taskId"}),
    kit::testing::RowName());

// The counterpart to the failure rows above: inside a talven object that is present, a missing
// "taskDefinitionId" and a null "taskId" both read as absent, and neither disturbs
// "workflowRunId". The module is external here, which covers the variant that the other classic
// payloads don't use.
TEST(ClassicBootstrap, TalvenMembersMayBeMissingOrNull) {
  const auto bootstrap = decoded<ClassicBootstrap>(
      R"({"clientConfiguration": {"token": "t"}, "configuration": {"a": [1]},
          "module": {"type": "external", "url": "https://modules.test/doc"},
          "talven": {"taskId": null, "workflowRunId": "r"}})");
  EXPECT_FALSE(bootstrap.talven.taskDefinitionId.has_value());
  EXPECT_FALSE(bootstrap.talven.taskId.has_value());
  EXPECT_EQ(bootstrap.talven.workflowRunId, "r");
  EXPECT_EQ(bootstrap.module, Module::external("https://modules.test/doc"));
}

}  // namespace
}  // namespace portica
