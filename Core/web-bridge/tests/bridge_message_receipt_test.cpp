/*
 * Checks which messages posted by the bridge page are kept, which are dropped, and what log record
 * either outcome leaves. An envelope is built as an untyped map, passed to receiveBridgeMessage
 * with a handler name, the nonce of the load and a recording logger, and the result is compared
 * with the expected type and records. A table of rows covers single envelopes. The standalone
 * tests cover the depth limit, the body that is handed on, the full set of types, what a record
 * may not hold, and the form of the nonce itself.
 */
#include "Core/web-bridge/bridge_message_receipt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Core/web-bridge/tests/bridge_test_support.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using bridge_testing::BridgeLogRecorder;
using bridge_testing::jsNumber;
using bridge_testing::jsTrue;

// Has the form that EachLoadGetsItsOwnNonce expects of makeBridgeNonce: 32 lower-case hex digits.
// It is both the nonce the receiver is told to expect and the default in envelope(), so a row
// fails for the one thing it changes.
const std::string kLoadNonce = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

// Passing std::nullopt leaves the member out of the map, which is not the same as passing an empty
// one: the default body is an empty array that is present, and a nonce of "" is present but wrong.
UntypedMap envelope(UntypedValue type, std::optional<UntypedValue> body = UntypedArray{},
                    std::optional<std::string> nonce = kLoadNonce) {
  UntypedMap map{{"type", std::move(type)}};
  if (body) map["body"] = std::move(*body);
  if (nonce) map["nonce"] = *nonce;
  return map;
}

// Depth 0 gives one empty array and each turn wraps it once more, so nestedArrays(400) is 401
// arrays. The outermost holds a single element, which is why the kept row expects "array(1)" in
// its record.
UntypedValue nestedArrays(int depth) {
  UntypedValue value = UntypedArray{};
  for (int i = 0; i < depth; ++i) value = UntypedArray{std::move(value)};
  return value;
}

// One posted value and its whole outcome. An empty type means the message is dropped; records is
// the complete log in order, so an extra record fails the row as much as a missing one.
struct ReceiptRow {
  std::string name;
  std::string handler;
  UntypedValue posted;
  std::optional<CaptureSDKCallback> type;
  std::vector<std::string> records;
};

// The strings follow BridgeErrorRecorder's format of level, space, message. The three debug texts
// carry no parenthesis, so these drops must log without an error attached.
const std::string kUnsupported = "debug CaptureSDK sent a message that iOS SDK does not support";
const std::string kNotAnObject = "debug CaptureSDK sent a message that can not be parsed";
const std::string kNoNonce = "debug CaptureSDK sent a message without this page's nonce";
const std::string kUnparsable = "error Could not parse message from the CaptureSDK";
// The record with the error attached: what failed.
const std::string kTypeMissing = kUnparsable + " (The envelope has no \"type\" text)";
// Four different faults share one message, so the parenthesised error text is what tells their
// rows apart.
const std::string kTypeUnknown = kUnparsable + " (The envelope's \"type\" names no message type)";
const std::string kNotJSON = kUnparsable + " (The message holds what is no JSON value)";
const std::string kTooDeep = kUnparsable + " (The message nests too deep)";

std::vector<ReceiptRow> receiptRows() {
  UntypedMap withExtras = envelope("navigationExit");
  withExtras["sentAt"] = "now";
  // A date and a boolean inside the body are accepted, unlike NaN or an opaque object, which are
  // dropped as no JSON value.
  UntypedMap withDate = envelope("bootstrapComplete", UntypedArray{platform::Date{}, jsTrue()});
  // UnknownTypeAndNaN has two faults and expects the record about the type, which fixes the order:
  // the type is judged before the body. The nesting rows of 600 and 400 sit well to either side of
  // the limit; the packed numbers test below closes in on it.
  return {
      {"WrongHandler", "otherHandler", envelope("bootstrapComplete"), std::nullopt, {kUnsupported}},
      {"BareString", "callbackHandler", "bootstrapComplete", std::nullopt, {kNotAnObject}},
      {"BareArray",
       "callbackHandler",
       UntypedArray{"bootstrapComplete"},
       std::nullopt,
       {kNotAnObject}},
      {"MissingNonce",
       "callbackHandler",
       envelope("bootstrapComplete", UntypedArray{}, std::nullopt),
       std::nullopt,
       {kNoNonce}},
      {"WrongNonce",
       "callbackHandler",
       envelope("bootstrapComplete", UntypedArray{}, "ffffffffffffffffffffffffffffffff"),
       std::nullopt,
       {kNoNonce}},
      {"EmptyNonce",
       "callbackHandler",
       envelope("bootstrapComplete", UntypedArray{}, ""),
       std::nullopt,
       {kNoNonce}},
      {"NonceAsNumber",
       "callbackHandler",
       UntypedMap{{"type", "bootstrapComplete"}, {"nonce", jsNumber(1)}},
       std::nullopt,
       {kNoNonce}},
      {"UnknownType",
       "callbackHandler",
       envelope("captureModuleStart"),
       std::nullopt,
       {kTypeUnknown}},
      {"TypeInOtherLetterCase",
       "callbackHandler",
       envelope("BootstrapComplete"),
       std::nullopt,
       {kTypeUnknown}},
      {"TypeNotAString", "callbackHandler", envelope(jsNumber(1)), std::nullopt, {kTypeMissing}},
      {"MissingType",
       "callbackHandler",
       UntypedMap{{"nonce", kLoadNonce}},
       std::nullopt,
       {kTypeMissing}},
      {"BodyHoldsNaN",
       "callbackHandler",
       envelope("captureModuleFinish", UntypedArray{NumberObject::real(std::nan(""))}),
       std::nullopt,
       {kNotJSON}},
      {"BodyHoldsNonJSONObject",
       "callbackHandler",
       envelope("captureModuleFinish", UntypedArray{OpaqueObject{"<window>"}}),
       std::nullopt,
       {kNotJSON}},
      {"BodyNestedTooDeep",
       "callbackHandler",
       envelope("captureModuleFinish", nestedArrays(600)),
       std::nullopt,
       {kTooDeep}},
      {"UnknownTypeAndNaN",
       "callbackHandler",
       envelope("captureModuleStart", UntypedArray{NumberObject::real(std::nan(""))}),
       std::nullopt,
       {kTypeUnknown}},
      {"BodyNestedWithinLimit",
       "callbackHandler",
       envelope("captureModuleFinish", nestedArrays(400)),
       CaptureSDKCallback::captureModuleFinish,
       {"info 🍀🦄🦉 -> WebScriptEngine got message = captureModuleFinish",
        "info 🍀🦄🦉 -> WebScriptEngine body = array(1)"}},
      {"NoBodyMember",
       "callbackHandler",
       envelope("bootstrapComplete", std::nullopt),
       CaptureSDKCallback::bootstrapComplete,
       {"info 🍀🦄🦉 -> WebScriptEngine got message = bootstrapComplete",
        "info 🍀🦄🦉 -> WebScriptEngine body = none"}},
      {"ExtraMembersIgnored",
       "callbackHandler",
       withExtras,
       CaptureSDKCallback::navigationExit,
       {"info 🍀🦄🦉 -> WebScriptEngine got message = navigationExit",
        "info 🍀🦄🦉 -> WebScriptEngine body = array(0)"}},
      {"PackedNumbersInBody",
       "callbackHandler",
       envelope("captureModuleFinish", UntypedNumbers{{1, 2.5, 256}}),
       CaptureSDKCallback::captureModuleFinish,
       {"info 🍀🦄🦉 -> WebScriptEngine got message = captureModuleFinish",
        "info 🍀🦄🦉 -> WebScriptEngine body = array(3)"}},
      {"PackedNumbersHoldNaN",
       "callbackHandler",
       envelope("captureModuleFinish", UntypedNumbers{{1, std::nan("")}}),
       std::nullopt,
       {kNotJSON}},
      {"BooleansAndDatesInBody",
       "callbackHandler",
       withDate,
       CaptureSDKCallback::bootstrapComplete,
       {"info 🍀🦄🦉 -> WebScriptEngine got message = bootstrapComplete",
        "info 🍀🦄🦉 -> WebScriptEngine body = array(2)"}},
  };
}

class WebBridgeReceiptTest : public ::testing::TestWithParam<ReceiptRow> {};

TEST_P(WebBridgeReceiptTest, KeepsOrDropsWithItsRecord) {
  const auto& row = GetParam();
  // The rows compare the attached errors too, so this recorder is needed; BridgeLogRecorder keeps
  // level and message alone.
  bridge_testing::BridgeErrorRecorder logger;
  const auto received = receiveBridgeMessage(row.handler, row.posted, kLoadNonce, logger);
  // Stops the test when one side has a type and the other has none, so inside the branch below
  // row.type is known to hold a value.
  ASSERT_EQ(received.has_value(), row.type.has_value());
  if (received) {
    EXPECT_EQ(received->type, *row.type);
  }
  EXPECT_EQ(logger.recordsWithErrors(), row.records);
}

INSTANTIATE_TEST_SUITE_P(Envelopes, WebBridgeReceiptTest, ::testing::ValuesIn(receiptRows()),
                         kit::testing::RowName());

// Packed numbers nest as deep as the array they stand for: kept and dropped
// at the same depths.
TEST(WebBridgeReceiptBodyTest, PackedNumbersMeetTheDepthLimitWhereTheirArrayDoes) {
  // Wraps the value in depth further arrays, posts it as the body and tells whether the message
  // was kept. At depth 0 the value itself is the body.
  const auto keptAtDepth = [](UntypedValue numbers, int depth) {
    for (int i = 0; i < depth; ++i) numbers = UntypedArray{std::move(numbers)};
    BridgeLogRecorder logger;
    return receiveBridgeMessage("callbackHandler", envelope("captureModuleFinish", numbers),
                                kLoadNonce, logger)
        .has_value();
  };
  const UntypedValue packed = UntypedNumbers{{1, 2}};
  const UntypedValue array = UntypedArray{jsNumber(1), jsNumber(2)};
  // These depths straddle the limit. Equality alone would also hold if both forms were kept, or
  // dropped, at all four, so the two expectations after the loop require a kept message at 508 and
  // a dropped one at 511.
  for (const int depth : {508, 509, 510, 511}) {
    EXPECT_EQ(keptAtDepth(packed, depth), keptAtDepth(array, depth)) << depth;
  }
  EXPECT_TRUE(keptAtDepth(packed, 508));
  EXPECT_FALSE(keptAtDepth(packed, 511));
}

TEST(WebBridgeReceiptBodyTest, BodyReachesTheReceiverAsPostedWithItsKinds) {
  BridgeLogRecorder logger;
  const UntypedValue body = UntypedArray{jsTrue(), jsNumber(1), platform::Date{}, "x"};
  const auto received = receiveBridgeMessage("callbackHandler", envelope("permissionDenied", body),
                                             kLoadNonce, logger);
  ASSERT_TRUE(received);
  // Asserted apart from the message, because a message without a body is also kept, as the
  // NoBodyMember row shows.
  ASSERT_TRUE(received->body);
  EXPECT_EQ(*received->body, body);
}

TEST(WebBridgeReceiptBodyTest, EveryTypeDecodesFromItsRawValue) {
  // Goes from the enum to its raw text, through the envelope, and back to the enum, so a type
  // whose text is not recognised fails by name.
  for (const auto type : platform::allCases<CaptureSDKCallback>()) {
    BridgeLogRecorder logger;
    const auto received = receiveBridgeMessage(
        "callbackHandler", envelope(std::string(platform::rawValue(type))), kLoadNonce, logger);
    ASSERT_TRUE(received) << platform::rawValue(type);
    EXPECT_EQ(received->type, type);
  }
  // The loop would pass just as well over a shorter list. The fixed count makes adding or removing
  // a type fail here.
  EXPECT_EQ(platform::allCases<CaptureSDKCallback>().size(), 13u);
}

// Sends one message that is kept and one that is dropped, so the records of both outcomes are
// searched. The second hides its secret in the type itself, which must not be quoted back either.
TEST(WebBridgeReceiptBodyTest, RecordsNeverDescribeTheBodyNorTheNonce) {
  BridgeLogRecorder logger;
  const UntypedValue body = UntypedArray{"hash-of-customer", "token/with\"quotes"};
  ASSERT_TRUE(receiveBridgeMessage("callbackHandler", envelope("onBiometricTokenGenerated", body),
                                   kLoadNonce, logger));
  ASSERT_FALSE(receiveBridgeMessage("callbackHandler", envelope("no-such-type-token-abc", body),
                                    kLoadNonce, logger));
  const auto text = bridge_testing::allText(logger);
  EXPECT_EQ(text.find("hash-of-customer"), std::string::npos);
  // Searches for the part before the quote, so a record that escaped the quote would still be
  // caught.
  EXPECT_EQ(text.find("token/with"), std::string::npos);
  EXPECT_EQ(text.find("token-abc"), std::string::npos);
  EXPECT_EQ(text.find(kLoadNonce), std::string::npos);
}

// Two calls in a row must differ, and the text must be 32 characters from the lower-case hex
// digits.
TEST(WebBridgeReceiptBodyTest, EachLoadGetsItsOwnNonce) {
  const auto first = makeBridgeNonce();
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, makeBridgeNonce());
}

}  // namespace
}  // namespace core
