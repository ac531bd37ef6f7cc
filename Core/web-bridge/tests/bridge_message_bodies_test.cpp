/*
 * Table-driven tests of the functions that read the bodies of a page's messages. A row pairs a
 * body, or std::nullopt for a message without one, with the outcome its reader must give. Readers
 * that log get a recorder, and its records are checked along with the result, partly to show that
 * hashes and link queries stay out of the log. The last suite feeds each of these readers an array
 * of numbers in packed and in unpacked form and expects no difference.
 */
#include "Core/web-bridge/bridge_message_bodies.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Core/web-bridge/biometric_token_script.h"
#include "Core/web-bridge/capture_sdk_callback.h"
#include "Core/web-bridge/tests/bridge_test_support.h"
#include "platform/coding/json_decoder.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using bridge_testing::BridgeLogRecorder;
using bridge_testing::jsFalse;
using bridge_testing::jsNumber;
using bridge_testing::jsTrue;
using Body = std::optional<UntypedValue>;

// Finish bodies.

struct FinishRow {
  std::string name;
  Body body;
  std::optional<ExecutionResult> result;  // none: moduleFinishedWithIncorrectData
};

// Both successful rows expect the same output and differ only in the completion flag, which the
// data helper takes as its argument. The untyped boolean in the page's map must arrive as a JSON
// true.
std::vector<FinishRow> finishRows() {
  const UntypedValue output = UntypedMap{{"documentId", "d-1"}, {"ok", jsTrue()}};
  const auto data = [&](bool complete) {
    return ExecutionResult::output(ExecutionResult::Output::data(
        JSON::object({{"documentId", "d-1"}, {"ok", true}}), ModuleOptions{complete}));
  };
  // A finish body needs at least two elements, the output and an options object, and further ones
  // are ignored. "complete" must be a real boolean: the number 1 is refused here, although the
  // permission flags below accept it.
  return {
      {"OutputAndOptions", UntypedArray{output, UntypedMap{{"complete", jsTrue()}}}, data(true)},
      {"ExtraElementsIgnored", UntypedArray{output, UntypedMap{{"complete", jsFalse()}}, "extra"},
       data(false)},
      {"NoBody", std::nullopt, std::nullopt},
      {"EmptyArray", UntypedArray{}, std::nullopt},
      {"OneElement", UntypedArray{output}, std::nullopt},
      {"NotAnArray", output, std::nullopt},
      {"OptionsWithoutComplete", UntypedArray{output, UntypedMap{}}, std::nullopt},
      {"CompleteAsNumber", UntypedArray{output, UntypedMap{{"complete", jsNumber(1)}}},
       std::nullopt},
      {"OptionsNotAnObject", UntypedArray{output, "complete"}, std::nullopt},
  };
}

class WebBridgeFinishBodyTest : public ::testing::TestWithParam<FinishRow> {};

TEST_P(WebBridgeFinishBodyTest, GivesTheOutputOrIncorrectData) {
  const auto& row = GetParam();
  const auto result = finishResult(row.body);
  // The row's optional result selects the branch, so a row without one demands the error and not
  // merely the absence of output.
  if (row.result) {
    ASSERT_TRUE(std::holds_alternative<ExecutionResult>(result));
    // std::get throws when the result holds another alternative, which fails the test as well.
    const auto& output = std::get<ExecutionResult::Output>(std::get<ExecutionResult>(result).value);
    EXPECT_EQ(output, std::get<ExecutionResult::Output>(row.result->value));
  } else {
    ASSERT_TRUE(std::holds_alternative<WebModuleExecutorError>(result));
    const auto& error = std::get<WebModuleExecutorError>(result);
    const auto* incorrect =
        std::get_if<WebModuleExecutorError::ModuleFinishedWithIncorrectData>(&error.value());
    ASSERT_TRUE(incorrect);
    // The error carries the body exactly as it came, including the case of no body at all.
    EXPECT_EQ(incorrect->data, row.body);
  }
}

// The last argument names the cases. GoogleTest requires those names to be unique within the suite
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bodies, WebBridgeFinishBodyTest, ::testing::ValuesIn(finishRows()),
                         kit::testing::RowName());

// Permission-denied flags.

struct FlagsRow {
  std::string name;
  Body body;
  PermissionDeniedFlags flags;
};

// Wraps the two values as the page sends them: an array whose first element is an object with both
// keys.
UntypedValue denied(UntypedValue video, UntypedValue audio) {
  return UntypedArray{UntypedMap{{"video", std::move(video)}, {"audio", std::move(audio)}}};
}

class WebBridgePermissionFlagsTest : public ::testing::TestWithParam<FlagsRow> {};

TEST_P(WebBridgePermissionFlagsTest, ReadsTrueAndOne) {
  EXPECT_EQ(permissionDeniedFlags(GetParam().body), GetParam().flags);
}

// A flag is set by a boolean true or by the integer 1, each in its page form and its native form.
// The number 2 and the texts "true" and "1" leave it false, as do missing keys and a body of the
// wrong shape, so this reader has no failure outcome. Rows with unequal flags, such as {false,
// true} for video 0 and audio 1, would expose swapped keys.
INSTANTIATE_TEST_SUITE_P(
    Bodies, WebBridgePermissionFlagsTest,
    ::testing::Values(
        FlagsRow{"PageTrueForBoth", denied(jsTrue(), jsTrue()), {true, true}},
        FlagsRow{"NativeTrue", denied(true, false), {true, false}},
        FlagsRow{"IntegerOne", denied(jsNumber(0), jsNumber(1)), {false, true}},
        FlagsRow{"PlainIntegerOne", denied(std::int64_t{1}, std::int64_t{1}), {true, true}},
        FlagsRow{"PageFalse", denied(jsFalse(), jsFalse()), {false, false}},
        FlagsRow{"NumberTwo", denied(jsNumber(2), jsNumber(2)), {false, false}},
        FlagsRow{"TextTrue", denied("true", "1"), {false, false}},
        FlagsRow{"MissingKeys", UntypedValue(UntypedArray{UntypedMap{}}), {false, false}},
        FlagsRow{"NotAnArray", UntypedValue(UntypedMap{{"video", jsTrue()}}), {false, false}},
        FlagsRow{"EmptyArray", UntypedValue(UntypedArray{}), {false, false}},
        FlagsRow{"NoBody", std::nullopt, {false, false}}),
    kit::testing::RowName());

// Biometric token messages.

struct BiometricRow {
  std::string name;
  // Selects the reader under test and also supplies the message name expected in the log record.
  CaptureSDKCallback type;
  Body body;
  bool accepted;
};

class WebBridgeBiometricBodyTest : public ::testing::TestWithParam<BiometricRow> {};

TEST_P(WebBridgeBiometricBodyTest, AcceptsTextOrLogsTheTypeOnly) {
  const auto& row = GetParam();
  BridgeLogRecorder logger;
  // Only acceptance is compared here; the round-trip test below checks the token that comes out.
  const bool accepted = row.type == CaptureSDKCallback::onBiometricTokenRequested
                            ? biometricTokenRequest(row.body, logger).has_value()
                            : generatedBiometricToken(row.body, logger).has_value();
  EXPECT_EQ(accepted, row.accepted);
  const auto records = logger.records();
  if (row.accepted) {
    EXPECT_TRUE(records.empty());
  } else {
    // A refused body leaves exactly one record. The rfind call with position 0 is a prefix test,
    // so the text after "payload: " is left open, except that it must not contain the hash.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rfind(
                  "error Malformed " + std::string(platform::rawValue(row.type)) + " payload: ", 0),
              0u);
    EXPECT_EQ(records[0].find("secret-hash"), std::string::npos);
  }
}

// A request needs text as its first element and ignores extras; a generated token needs two texts,
// the hash and then the token. The refused rows that carry "secret-hash", such as
// GeneratedOneElement, give the check for leaked text something to find.
INSTANTIATE_TEST_SUITE_P(
    Bodies, WebBridgeBiometricBodyTest,
    ::testing::Values(
        BiometricRow{"RequestWithHash", CaptureSDKCallback::onBiometricTokenRequested,
                     UntypedArray{"secret-hash"}, true},
        BiometricRow{"RequestWithExtraElement", CaptureSDKCallback::onBiometricTokenRequested,
                     UntypedArray{"secret-hash", "extra"}, true},
        BiometricRow{"RequestEmpty", CaptureSDKCallback::onBiometricTokenRequested, UntypedArray{},
                     false},
        BiometricRow{"RequestHashAsNumber", CaptureSDKCallback::onBiometricTokenRequested,
                     UntypedArray{jsNumber(7)}, false},
        BiometricRow{"RequestNotAnArray", CaptureSDKCallback::onBiometricTokenRequested,
                     UntypedValue("secret-hash"), false},
        BiometricRow{"RequestNoBody", CaptureSDKCallback::onBiometricTokenRequested, std::nullopt,
                     false},
        BiometricRow{"GeneratedPair", CaptureSDKCallback::onBiometricTokenGenerated,
                     UntypedArray{"secret-hash", "token"}, true},
        BiometricRow{"GeneratedOneElement", CaptureSDKCallback::onBiometricTokenGenerated,
                     UntypedArray{"secret-hash"}, false},
        BiometricRow{"GeneratedTokenAsNumber", CaptureSDKCallback::onBiometricTokenGenerated,
                     UntypedArray{"secret-hash", jsNumber(3)}, false}),
    kit::testing::RowName());

TEST(WebBridgeBiometricRoundTripTest, TokenReachesThePageAsTheSameString) {
  // Gathers the characters that could end a literal or a script element early: both kinds of
  // quote, a backslash, a closing script tag, a line break and U+2028. The middle piece is an
  // ordinary literal because raw strings do not process escapes.
  const std::string token = R"(ab"c/d\e</script>)"
                            "\n\xE2\x80\xA8"
                            R"(');alert(1);//)";
  BridgeLogRecorder logger;
  const auto generated = generatedBiometricToken(UntypedValue(UntypedArray{"hash", token}), logger);
  ASSERT_TRUE(generated);
  EXPECT_EQ(generated->encryptedBiometricToken, token);

  const auto script = provideBiometricTokenScript(token);
  const std::string head = "window.provideBiometricToken(";
  ASSERT_EQ(script.rfind(head, 0), 0u);
  ASSERT_EQ(script.back(), ')');
  // Cuts away the call's head and its closing parenthesis, leaving the argument alone.
  const auto literal = script.substr(head.size(), script.size() - head.size() - 1);
  // One string literal: no raw quote, line break or line separator inside.
  EXPECT_EQ(literal.front(), '"');
  EXPECT_EQ(literal.back(), '"');
  EXPECT_EQ(literal.find('\n'), std::string::npos);
  EXPECT_EQ(literal.find("\xE2\x80\xA8"), std::string::npos);
  // The slash is written as \/, so the closing script tag from the token does not appear in the
  // script.
  EXPECT_NE(literal.find(R"(\/)"), std::string::npos);
  // Decoding the literal must give back the token byte for byte, which shows that the escaping
  // loses nothing.
  EXPECT_EQ(platform::JSONDecoder().decode<std::string>(literal), token);
}

// External links.

struct LinkRow {
  std::string name;
  Body body;
  // For an accepted link, where it is to open.
  std::optional<portica::LinkTarget> target;  // none: rejected
  // The whole log line, compared exactly.
  std::string record;
};

UntypedValue link(UntypedMap request) {
  return UntypedArray{std::move(request)};
}

std::vector<LinkRow> linkRows() {
  const std::string rejected = "error Failed to build external link url: ";
  return {
      {"BrowserTarget",
       link({{"url", "https://help.example.test/a?t=secret"}, {"target", "browser"}}),
       portica::LinkTarget::browser,
       "debug Opening external link: https://help.example.test target=browser"},
      {"NoTargetIsOverlay", link({{"url", "http://127.0.0.1:8080/terms?t=secret"}}),
       portica::LinkTarget::overlay,
       "debug Opening external link: http://127.0.0.1 target=overlay"},
      {"FullscreenIgnored", link({{"url", "https://help.example.test/"}, {"fullscreen", jsTrue()}}),
       portica::LinkTarget::overlay,
       "debug Opening external link: https://help.example.test target=overlay"},
      {"UnknownTarget", link({{"url", "https://help.example.test/?t=secret"}, {"target", "tab"}}),
       std::nullopt, rejected + "a link request that does not decode"},
      {"EmptyURL", link({{"url", ""}}), std::nullopt, rejected + "a link that is no absolute URL"},
      {"NoScheme", link({{"url", "help.example.test/?t=secret"}}), std::nullopt,
       rejected + "a link that is no absolute URL"},
      {"FileScheme", link({{"url", "file:///etc/passwd"}}), std::nullopt,
       rejected + "a link that is no absolute URL"},
      {"JavaScriptScheme", link({{"url", "javascript:alert(document.cookie)"}}), std::nullopt,
       rejected + "a link that is no absolute URL"},
      {"CustomScheme", link({{"url", "tel://help-line/?t=secret"}}), std::nullopt,
       rejected + "tel://help-line"},
      {"FirstElementIsText", UntypedValue(UntypedArray{"https://help.example.test/?t=secret"}),
       std::nullopt, rejected + "array(1)"},
      {"NoBody", std::nullopt, std::nullopt, rejected + "none"},
      {"URLAsNumber", link({{"url", jsNumber(1)}}), std::nullopt,
       rejected + "a link request that does not decode"},
  };
}

class WebBridgeExternalLinkTest : public ::testing::TestWithParam<LinkRow> {};

TEST_P(WebBridgeExternalLinkTest, OpensWebLinksAndRecordsOnlyTheOrigin) {
  const auto& row = GetParam();
  BridgeLogRecorder logger;
  const auto opened = externalLink(row.body, logger);
  // An assertion that stops the test, since the row's target is dereferenced below only on the
  // strength of this match.
  ASSERT_EQ(opened.has_value(), row.target.has_value());
  if (opened) {
    EXPECT_EQ(opened->target, *row.target);
  }
  // Every row expects exactly one record, whether the link is opened or refused.
  EXPECT_EQ(logger.records(), std::vector<std::string>{row.record});
}

INSTANTIATE_TEST_SUITE_P(Bodies, WebBridgeExternalLinkTest, ::testing::ValuesIn(linkRows()),
                         kit::testing::RowName());

// Error payloads and analytics.

TEST(WebBridgeErrorPayloadTest, ReadsTextOfTheFirstObjectOfAnArrayOfObjects) {
  // A field that is not text is left out rather than refusing the payload: the numeric message
  // gives std::nullopt while the type is still read.
  const auto payload = parseErrorPayload(UntypedValue(
      UntypedArray{UntypedMap{{"type", "invalid_token"}, {"message", jsNumber(4)}}, UntypedMap{}}));
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->type, "invalid_token");
  EXPECT_EQ(payload->message, std::nullopt);
  EXPECT_FALSE(parseErrorPayload(UntypedValue(UntypedArray{})));
  // The later elements are not read, yet each must be an object; one text among them refuses the
  // whole body.
  EXPECT_FALSE(parseErrorPayload(UntypedValue(UntypedArray{UntypedMap{}, "text"})));
  EXPECT_FALSE(parseErrorPayload(UntypedValue(UntypedMap{{"type", "x"}})));
  EXPECT_FALSE(parseErrorPayload(std::nullopt));
}

TEST(WebBridgeAnalyticsBodyTest, TakesEventAndContextFromAnArrayOfObjects) {
  const UntypedMap event{{"identifier", "screen"}, {"customerFacing", jsTrue()}};
  const UntypedMap context{{"page", "doc"}};
  // Both objects must come back unchanged, members included. The refusals below cover a missing
  // context, a context that is text, and no body.
  const auto split = analyticsEventAndContext(UntypedValue(UntypedArray{event, context}));
  ASSERT_TRUE(split);
  EXPECT_EQ(split->first, event);
  EXPECT_EQ(split->second, context);
  EXPECT_FALSE(analyticsEventAndContext(UntypedValue(UntypedArray{event})));
  EXPECT_FALSE(analyticsEventAndContext(UntypedValue(UntypedArray{event, "context"})));
  EXPECT_FALSE(analyticsEventAndContext(std::nullopt));
}

// A body of packed numbers (a page's array of numbers only) reads as the
// same numbers unpacked: every reader gives the same outcome and records.

struct PackedBodyRow {
  std::string name;
  // The reader's outcome, in words.
  std::function<std::string(const Body&, const Logging&)> read;
};

std::string outcome(bool read) {
  return read ? "read" : "malformed";
}

class WebBridgePackedBodyTest : public ::testing::TestWithParam<PackedBodyRow> {};

TEST_P(WebBridgePackedBodyTest, ReadsAsTheSameNumbersUnpacked) {
  // The lengths 1, 2 and 3 matter because the readers differ in how many elements they need: a
  // biometric request reads one, a generated token two.
  for (const std::vector<double>& values : {std::vector<double>{1}, {1, 0}, {0, 1, 2}}) {
    UntypedArray array;
    // Unpacks with the same conversion that the bridge applies to a single number from a page.
    for (const double value : values) array.emplace_back(NumberObject::wholeOrReal(value));
    BridgeLogRecorder packedLogger;
    BridgeLogRecorder arrayLogger;
    EXPECT_EQ(GetParam().read(UntypedValue(UntypedNumbers{values}), packedLogger),
              GetParam().read(UntypedValue(array), arrayLogger))
        << values.size();
    // Records must agree too, so a description such as "array(1)" may not reveal that the numbers
    // were packed.
    EXPECT_EQ(packedLogger.records(), arrayLogger.records());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Readers, WebBridgePackedBodyTest,
    ::testing::Values(
        PackedBodyRow{"ErrorPayload",
                      [](const Body& body, const Logging&) {
                        return outcome(parseErrorPayload(body).has_value());
                      }},
        PackedBodyRow{"Finish",
                      [](const Body& body, const Logging&) {
                        return outcome(std::holds_alternative<ExecutionResult>(finishResult(body)));
                      }},
        PackedBodyRow{"PermissionFlags",
                      [](const Body& body, const Logging&) {
                        const auto flags = permissionDeniedFlags(body);
                        // std::to_string writes a bool as 1 or 0, so a denied camera with an
                        // allowed microphone would read "10".
                        return std::to_string(flags.video) + std::to_string(flags.audio);
                      }},
        PackedBodyRow{"BiometricRequest",
                      [](const Body& body, const Logging& logger) {
                        return outcome(biometricTokenRequest(body, logger).has_value());
                      }},
        PackedBodyRow{"BiometricGenerated",
                      [](const Body& body, const Logging& logger) {
                        return outcome(generatedBiometricToken(body, logger).has_value());
                      }},
        PackedBodyRow{"ExternalLink",
                      [](const Body& body, const Logging& logger) {
                        return outcome(externalLink(body, logger).has_value());
                      }},
        PackedBodyRow{"Analytics",
                      [](const Body& body, const Logging&) {
                        return outcome(analyticsEventAndContext(body).has_value());
                      }}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
