/*
 * Decides whether a message posted by a page is accepted, and records the outcome. The envelope
 * must first pass the handler, shape and nonce tests; then its type is read, then the whole value
 * is walked for anything that is not JSON, and only after that is the body moved out. A message
 * refused by the first tests is logged as debug, one that fails later as an error, and both give
 * no message. Bodies are logged only as a kind and a size. Nothing is remembered between calls:
 * the caller keeps the nonce and passes it in.
 */
#include "Core/web-bridge/bridge_message_receipt.h"

#include <cmath>
#include <cstddef>

#include "Core/foundation/functional.h"
#include "platform/coding/json_parser.h"
#include "platform/crypto/crypto.h"

namespace core {

namespace {

constexpr int kDepthLimit = platform::kMaxJSONNestingDepth;

using Failure = std::optional<BridgeMessageError::Code>;
constexpr Failure kNotJSON = BridgeMessageError::Code::notJSON;
constexpr Failure kTooDeep = BridgeMessageError::Code::tooDeep;

// The first failure among elements or members.
template <class Values, class Check>
Failure firstFailure(const Values& values, Check check) {
  // Stops at the first failure in iteration order, so a message with several faults reports just
  // one of them. An empty container has none.
  for (const auto& value : values) {
    if (auto failure = check(value)) return failure;
  }
  return std::nullopt;
}

// Serves JSON values held inside an untyped value as well. The caller's depth is carried on, so
// the limit covers both kinds of nesting together.
Failure jsonValueFailure(const JSON& value, int depth) {
  // Applies to every value, scalars too: one exactly at the limit passes, one a level deeper
  // fails.
  if (depth > kDepthLimit) return kTooDeep;
  switch (value.kind()) {
    case JSON::Kind::number:
      // JSON has no way to write NaN or an infinity.
      return std::isfinite(*value.asNumber()) ? Failure() : kNotJSON;
    case JSON::Kind::array:
      return firstFailure(*value.asArray(), [&](const JSON& element) {
        return jsonValueFailure(element, depth + 1);
      });
    case JSON::Kind::object:
      return firstFailure(*value.asObject(), [&](const auto& member) {
        return jsonValueFailure(member.second, depth + 1);
      });
    default:
      return std::nullopt;
  }
}

// What the page can post: JSON values, and dates (which become text). UUIDs,
// URLs and opaque objects never come from a page; the recursion stops at the
// JSON reader's depth limit, so a deep value cannot exhaust the stack here
// or in whoever reads the body later.
Failure jsonValueFailure(const UntypedValue& value, int depth) {
  if (depth > kDepthLimit) return kTooDeep;
  const auto finite = [](double number) { return std::isfinite(number) ? Failure() : kNotJSON; };
  const auto element = [&](const auto& held) { return jsonValueFailure(held, depth + 1); };
  const auto member = [&](const auto& held) { return jsonValueFailure(held.second, depth + 1); };
  // A named case wins over the generic last one when both fit equally. A kind added to the storage
  // without a case of its own therefore ends as not JSON, unless it is given one here.
  return std::visit(Overloaded{
                        [](const NullObject&) { return Failure(); },
                        [&](const NumberObject& number) { return finite(number.doubleValue()); },
                        [](bool) { return Failure(); },
                        [](std::int64_t) { return Failure(); },
                        [&](double number) { return finite(number); },
                        [](const std::string&) { return Failure(); },
                        [](const platform::Date&) { return Failure(); },
                        [&](const UntypedArray& array) { return firstFailure(array, element); },
                        [&](const UntypedNumbers& numbers) {
                          // As the array it stands for: its numbers are one level down.
                          if (!numbers.values.empty() && depth + 1 > kDepthLimit) return kTooDeep;
                          // Packed numbers hold nothing nested, so each needs only the finite test
                          // and no recursion.
                          return firstFailure(numbers.values, finite);
                        },
                        [&](const UntypedMap& map) { return firstFailure(map, member); },
                        [&](const JSON::Array& array) { return firstFailure(array, element); },
                        [&](const JSON::Object& object) { return firstFailure(object, member); },
                        [](const auto&) { return kNotJSON; },
                    },
                    value.storage());
}

std::string messageOf(BridgeMessageError::Code code) {
  switch (code) {
    case BridgeMessageError::Code::typeMissing:
      return "The envelope has no \"type\" text";
    case BridgeMessageError::Code::typeUnknown:
      return "The envelope's \"type\" names no message type";
    case BridgeMessageError::Code::notJSON:
      return "The message holds what is no JSON value";
    case BridgeMessageError::Code::cyclic:
      return "The message is cyclic";
    case BridgeMessageError::Code::tooDeep:
      return "The message nests too deep";
    case BridgeMessageError::Code::tooLarge:
      return "The message is too large";
  }
  // Reached only by a code without a case, since each case above returns.
  return "The message cannot be read";
}

// Compares without stopping at the first difference, so the time taken
// tells a guessing page nothing about how much of a guess was right.
bool sameNonce(std::string_view a, std::string_view b) {
  // An empty nonce matches nothing, not even another empty one, so a caller without a nonce admits
  // no message. Returning early on length reveals no digits: nonces made here are always the same
  // length.
  if (a.size() != b.size() || a.empty()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // XOR gives 0 only for equal bytes, and OR keeps every bit once set: 'a' (0x61) against 'c'
    // (0x63) leaves 0x02, which no later match can clear.
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

// The pointer leads into the map and holds only while that entry stays there.
const UntypedValue* member(const UntypedMap& map, std::string_view key) {
  const auto found = map.find(std::string(key));
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

// The text depends on the code alone, so it carries nothing from the message into a record.
BridgeMessageError::BridgeMessageError(Code code)
    : std::runtime_error(messageOf(code)), code_(code) {}

std::string makeBridgeNonce() {
  static constexpr char kDigits[] = "0123456789abcdef";
  // 16 bytes are 128 random bits, written below as 32 hexadecimal digits.
  const auto bytes = platform::crypto::randomBytes(16);
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const auto byte : bytes.bytes) {
    // The high four bits come first: the byte 0xA7 becomes 'a', then '7'.
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

// The tests run in a fixed order and the first to fail names the reason. The object test must
// precede the nonce test, because what is no object also comes with a null nonce.
bool admitsBridgeEnvelope(std::string_view handlerName, bool isObject,
                          const std::string* postedNonce, std::string_view nonce,
                          const Logging& logger, SourceLocation location) {
  if (handlerName != kCallbackHandlerName) {
    logger.debug("CaptureSDK sent a message that iOS SDK does not support", {}, location);
    return false;
  }
  if (!isObject) {
    logger.debug("CaptureSDK sent a message that can not be parsed", {}, location);
    return false;
  }
  // The pointer is null when the envelope has no nonce or holds one that is not text; both are
  // refused just like a wrong one.
  if (!postedNonce || !sameNonce(*postedNonce, nonce)) {
    logger.debug("CaptureSDK sent a message without this page's nonce", {}, location);
    return false;
  }
  return true;
}

std::optional<ReceivedBridgeMessage> receiveBridgeMessage(std::string_view handlerName,
                                                          UntypedValue posted,
                                                          std::string_view nonce,
                                                          const Logging& logger,
                                                          SourceLocation location) {
  // Points into the parameter, which this function owns, so the body can later be moved out
  // through it.
  auto* envelope = posted.get<UntypedMap>();
  const auto* postedNonce = envelope ? member(*envelope, kBridgeNonceKey) : nullptr;
  if (!admitsBridgeEnvelope(handlerName, envelope != nullptr,
                            postedNonce ? postedNonce->get<std::string>() : nullptr, nonce, logger,
                            location)) {
    return std::nullopt;
  }
  // The type is read from the envelope in place: the body may hold megabytes
  // of media, which a copy or a JSON text of the whole envelope would cost
  // the main thread for one short string.
  const auto* typeValue = member(*envelope, "type");
  const auto* typeText = typeValue ? typeValue->get<std::string>() : nullptr;
  // Empty both when there is no type text and when the text names no type; the branches below tell
  // the two apart by typeText.
  const auto type = typeText ? platform::fromRawValue<CaptureSDKCallback>(*typeText) : std::nullopt;
  Failure failure;
  if (!typeText) {
    failure = BridgeMessageError::Code::typeMissing;
  } else if (!type) {
    failure = BridgeMessageError::Code::typeUnknown;
  } else {
    // Starts at the envelope, so the envelope is depth 0, its body depth 1 and the body's own
    // members depth 2. A bad value in another member of the envelope refuses the message too.
    failure = jsonValueFailure(posted, 0);
  }
  if (failure) {
    // The error is wrapped for the record and not thrown; the caller learns of the failure only
    // from the empty result.
    logger.error(std::make_exception_ptr(BridgeMessageError(*failure)),
                 "Could not parse message from the CaptureSDK", {}, location);
    return std::nullopt;
  }
  std::optional<UntypedValue> body;
  // A missing body stays none, which differs from a body that is null: the summaries read "none"
  // and "null".
  if (const auto found = envelope->find("body"); found != envelope->end()) {
    // Must follow the checks above, because the envelope's own body is unspecified once moved
    // from. From here on, only the local one may be read.
    body = std::move(found->second);
  }
  logger.info(
      [&] {
        return "🍀🦄🦉 -> WebScriptEngine got message = " +
               std::string(platform::rawValue(*type));
      },
      {}, location);
  // Logged before the return, which moves the body into the result.
  logger.info(
      [&] { return "🍀🦄🦉 -> WebScriptEngine body = " + summarizeBridgeValue(body); }, {},
      location);
  return ReceivedBridgeMessage{*type, std::move(body)};
}

// Describes only the outermost value, by kind and size, so the result stays short however large
// the body is.
std::string summarizeBridgeValue(const std::optional<UntypedValue>& value) {
  if (!value) return "none";
  return std::visit(Overloaded{
                        [](const NullObject&) -> std::string { return "null"; },
                        [](const NumberObject& number) -> std::string {
                          // A number object can stand for a boolean, so it is asked before being
                          // called a number.
                          return number.isBooleanSingleton() ? "boolean" : "number";
                        },
                        [](bool) -> std::string { return "boolean"; },
                        [](std::int64_t) -> std::string { return "number"; },
                        [](double) -> std::string { return "number"; },
                        [](const std::string& text) -> std::string {
                          // Counts bytes, not characters: "hello" gives "string(5 bytes)", while
                          // an accented letter in UTF-8 counts as two or more.
                          return "string(" + std::to_string(text.size()) + " bytes)";
                        },
                        [](const platform::Date&) -> std::string { return "date"; },
                        [](const UntypedArray& array) -> std::string {
                          return "array(" + std::to_string(array.size()) + ")";
                        },
                        [](const UntypedNumbers& numbers) -> std::string {
                          // Reads the same as an ordinary array, so three packed numbers give
                          // "array(3)" and the record does not show how they were held.
                          return "array(" + std::to_string(numbers.values.size()) + ")";
                        },
                        [](const UntypedMap& map) -> std::string {
                          return "object(" + std::to_string(map.size()) + ")";
                        },
                        [](const JSON::Array& array) -> std::string {
                          return "array(" + std::to_string(array.size()) + ")";
                        },
                        [](const JSON::Object& object) -> std::string {
                          return "object(" + std::to_string(object.size()) + ")";
                        },
                        [](const auto&) -> std::string { return "other"; },
                    },
                    value->storage());
}

}  // namespace core
