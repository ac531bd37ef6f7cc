#pragma once
// Receiving one message the page posted to the kit's script message handler:
// checks, type decoding and records, without any web engine. The engine
// layer hands the posted value over as an UntypedValue with its kinds kept
// (booleans apart from numbers, dates as text) and calls this on the main
// thread, one message at a time.
//
// An envelope is an object {"type": <raw value>, "body": <any>, "nonce":
// <the load's nonce>}. The injected script keeps the load's nonce in its
// closure and adds it to every envelope, so a frame or script that can reach
// the handler but not that closure cannot speak for the module: an envelope
// without it is dropped before anything of it is decoded.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Core/analytics/logging.h"
#include "Core/foundation/untyped_value.h"
#include "Core/web-bridge/capture_sdk_callback.h"

namespace core {

inline constexpr std::string_view kCallbackHandlerName = "callbackHandler";
inline constexpr std::string_view kBridgeNonceKey = "nonce";

// What the error record "Could not parse message from the CaptureSDK" has
// attached: what failed, never the page's words.
class BridgeMessageError : public std::runtime_error {
 public:
  enum class Code {
    // The envelope has no "type" text.
    typeMissing,
    // Its "type" names no message type.
    typeUnknown,
    // The message holds what is no JSON value (NaN, a function...).
    notJSON,
    cyclic,
    tooDeep,
    tooLarge,
  };
  explicit BridgeMessageError(Code code);
  Code code() const { return code_; }

 private:
  Code code_;
};

// A new nonce for one page load: 128 random bits as 32 lower-case hex digits.
std::string makeBridgeNonce();

// The checks made before anything of a posted value is read, with the
// records receiveBridgeMessage makes for them: the handler's name, that the
// value is an object, and this load's nonce (`postedNonce`: the envelope's
// "nonce" when it is text). Here and below the records name the caller's
// place: the engine's receipt of the message, not this helper.
bool admitsBridgeEnvelope(std::string_view handlerName, bool isObject,
                          const std::string* postedNonce, std::string_view nonce,
                          const Logging& logger,
                          SourceLocation location = SourceLocation::current());

struct ReceivedBridgeMessage {
  CaptureSDKCallback type;
  // The envelope's "body" exactly as posted; none when the member is missing.
  std::optional<UntypedValue> body;
};

// The message, or none when it is dropped. Dropped, with one record each:
// another handler name (debug "CaptureSDK sent a message that iOS SDK does not
// support"); a posted value that is no object (debug "CaptureSDK sent a
// message that can not be parsed"); an envelope without this load's nonce
// (debug "CaptureSDK sent a message without this page's nonce"); an envelope
// whose "type" is no string naming a message type, or holding values that
// are not JSON or nested deeper than the JSON reader allows (error "Could not
// parse message from the CaptureSDK", with a BridgeMessageError saying
// which). A kept message gets two info records: its type, and a bounded
// summary of its body.
// The posted value is taken whole so that its body is moved, not copied.
std::optional<ReceivedBridgeMessage> receiveBridgeMessage(
    std::string_view handlerName, UntypedValue posted, std::string_view nonce,
    const Logging& logger, SourceLocation location = SourceLocation::current());

// The kind and size of a value, never its contents ("array(2)", "object(3)",
// "string(12 bytes)", "number", "boolean", "null", "none"): what records
// may say about what a page sent, since error records leave the device and
// bodies carry tokens, personal data and media.
std::string summarizeBridgeValue(const std::optional<UntypedValue>& value);

}  // namespace core
