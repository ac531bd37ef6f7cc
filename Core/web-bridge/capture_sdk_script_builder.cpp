/*
 * Writes the two pieces of JavaScript that drive a hosted page. The bootstrap script is one
 * function assembled in a fixed order: origin check and nonce, helpers, callbacks, then the call
 * that boots the page, with a catch that reports what was thrown. The start script is a single
 * call with the module's input. Both splice JSON text straight into code, so both first check that
 * it is valid UTF-8.
 */
#include "Core/web-bridge/capture_sdk_script_builder.h"

#include <string_view>

#include "Core/web-bridge/capture_sdk_callback.h"
#include "Core/web-bridge/javascript_literal.h"
#include "platform/text/unicode.h"

namespace core {

namespace {

// Types whose functions are members of the custom callback object or are
// written by hand below, not forwarded argument lists.
bool hasOwnFunction(CaptureSDKCallback type) {
  // Four of the thirteen types are held back, which leaves nine forwarding lines. A type added to
  // the enum is forwarded automatically unless it is listed here, and one listed here needs its
  // function written into the script text below.
  switch (type) {
    case CaptureSDKCallback::onMedia:
    case CaptureSDKCallback::analyticsV2Send:
    case CaptureSDKCallback::onBiometricTokenGenerated:
    case CaptureSDKCallback::onBiometricTokenRequested:
      return true;
    default:
      return false;
  }
}

// The page gets `post` instead of the handler: it adds the nonce, which
// never leaves this closure except inside envelopes.
constexpr std::string_view kPreamble =
    R"(  const handler = window.webkit.messageHandlers.callbackHandler;
  const post = (message) =>
    handler.postMessage({ type: message.type, body: message.body, nonce: nonce });
  // Media bytes in a typed array of bytes cross as base64 text, which the
  // kit reads at once (a plain array arrives one number at a time); anything
  // else goes as the plain array it stands for.
  const packedBytes = (bytes) => {
    if (!ArrayBuffer.isView(bytes) || bytes.BYTES_PER_ELEMENT !== 1) return Array.from(bytes);
    const view = new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    if (typeof view.toBase64 === "function") return view.toBase64();
    let binary = "";
    for (let at = 0; at < view.length; at += 0x8000) {
      binary += String.fromCharCode.apply(null, view.subarray(at, at + 0x8000));
    }
    return btoa(binary);
  };
  try {
)";

// In the media callback the spread comes first, so the packed bytes replace the original member
// while the others stay as they were. The token request hands the page a promise, which settles
// when window.provideBiometricToken is called with the token.
constexpr std::string_view kCustomCallbacks = R"(    window.bridge.context.customCallback = {
      media: function (media) {
        post({ type: "onMedia", body: [{ ...media, bytes: packedBytes(media.bytes) }] });
      },
      biometricsTokenGenerated: function (customerUserHash, encryptedBiometricToken) {
        post({ type: "onBiometricTokenGenerated", body: [customerUserHash, encryptedBiometricToken] });
      },
      biometricsTokenRequested: function (customerUserHash) {
        post({ type: "onBiometricTokenRequested", body: [customerUserHash] });
        return new Promise(function (resolve) {
          window.provideBiometricToken = resolve;
        });
      },
    };
)";

// The round trip through JSON makes a plain copy of the event. The replacer is needed for sets,
// which JSON.stringify would write as {}: a Set of 1 and 2 becomes [1,2].
constexpr std::string_view kAnalytics =
    R"(    window.bridge.context.analyticsV2Send = function (event, context) {
      const copy = JSON.parse(JSON.stringify(event, function (key, value) {
        return value instanceof Set ? Array.from(value) : value;
      }));
      post({ type: "analyticsV2Send", body: [copy, context] });
    };)";

// A page without the bridge to wire (or whose bootstrap throws) would leave
// the kit waiting for a signal that never comes: it hears the failure.
constexpr std::string_view kEnding = R"(
  } catch (error) {
    const message = error && error.message ? String(error.message) : String(error);
    post({ type: "bootstrapError", body: [{ type: "exception", message: message }] });
  }
})();
)";

// The name is inserted as it is, once as a property and once inside quotes, so it must be a plain
// identifier. For "permissionDenied" the line assigns a function that posts that type with its
// arguments as an array, which is empty when there are none.
std::string forwardingLine(std::string_view name) {
  std::string line = "window.bridge.context.";
  line += name;
  line += " = (...args) => post({ type: \"";
  line += name;
  line += "\", body: args });\n\n";
  return line;
}

}  // namespace

CaptureSDKScriptBuilder::CaptureSDKScriptError::CaptureSDKScriptError(Code code)
    : std::runtime_error(code == Code::configDecodingFailed
                             ? "The bootstrap payload is not UTF-8 text"
                             : "The module input is not UTF-8 text"),
      code_(code) {}

std::string CaptureSDKScriptBuilder::bootstrapScript(const BridgeBootstrapVariant& bootstrap,
                                                     const PageGuard& guard) const {
  const std::string payload = bootstrapPayloadJSON(bootstrap);
  if (!platform::isValidUtf8(payload)) {
    throw CaptureSDKScriptError(CaptureSDKScriptError::Code::configDecodingFailed);
  }

  // On another origin the function returns here, before the try block, so nothing is posted. The
  // nonce has to be declared ahead of the preamble, whose post function closes over it.
  std::string script =
      "(function () {\n  if (location.origin !== " + javaScriptStringLiteral(guard.origin) +
      ") return;\n  const nonce = " + javaScriptStringLiteral(guard.nonce) + ";\n";
  script += kPreamble;
  script += kCustomCallbacks;
  script += kAnalytics;
  for (const auto type : platform::allCases<CaptureSDKCallback>()) {
    if (!hasOwnFunction(type)) script += forwardingLine(platform::rawValue(type));
  }
  // Comes after all callbacks are assigned, so signals raised during bootstrap find their
  // functions. The payload is an object expression, not quoted text; JSON allows raw U+2028 and
  // U+2029 in strings, which older JavaScript engines reject.
  script += "window.bridge.sdk.bootstrap(" + escapingLineSeparators(payload) + ");";
  script += kEnding;
  return script;
}

std::string CaptureSDKScriptBuilder::startScript(const JSON& input) const {
  const std::string text = startInputJSON(input);
  if (!platform::isValidUtf8(text)) {
    throw CaptureSDKScriptError(CaptureSDKScriptError::Code::inputDecodingFailed);
  }
  // This call has no try block of its own, so an exception thrown by start is not posted as
  // bootstrapError.
  return "window.bridge.sdk.start(" + escapingLineSeparators(text) + ");";
}

}  // namespace core
