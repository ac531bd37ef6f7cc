#pragma once
// Reading the bodies of the page's messages. The runner and the executor
// decide what a message does; these say what its body holds, or that it is
// malformed. None of them throws; the ones that log write the record the
// protocol names, with a bounded summary where a description would go.

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "Core/analytics/logging.h"
#include "Core/foundation/execution_result.h"
#include "Core/foundation/untyped_value.h"
#include "Core/runtime/web_module_executor_error.h"
#include "platform/http/url.h"
#include "public-api/capture_sdk_external_link_response.h"

namespace core {

// "message" and "type" of the first object of a "bootstrapError" or
// "captureModuleError" body, each kept only when it is text. None unless the
// body is a non-empty array of objects.
struct BridgeErrorPayload {
  std::optional<std::string> message;
  std::optional<std::string> type;
};
std::optional<BridgeErrorPayload> parseErrorPayload(const std::optional<UntypedValue>& body);

// A "captureModuleFinish" body: element 0 the module's output, element 1 its
// options ({"complete": Boolean}). Anything else is
// moduleFinishedWithIncorrectData holding the body as received.
std::variant<ExecutionResult, WebModuleExecutorError> finishResult(
    const std::optional<UntypedValue>& body);

// A "permissionDenied" body: [{"video": ..., "audio": ...}, ...]. A flag is
// set by the page's true and by the number 1; anything else, or another
// shape, leaves both unset.
struct PermissionDeniedFlags {
  bool video = false;
  bool audio = false;
  bool operator==(const PermissionDeniedFlags&) const = default;
};
PermissionDeniedFlags permissionDeniedFlags(const std::optional<UntypedValue>& body);

// An "onBiometricTokenRequested" body: an array whose first element is the
// customer user hash. A malformed body logs its type and shape only (error
// "Malformed onBiometricTokenRequested payload: <summary>").
// The records of the three readers below name the caller's place: the
// dispatch of the message, not the reader.
std::optional<std::string> biometricTokenRequest(
    const std::optional<UntypedValue>& body, const Logging& logger,
    SourceLocation location = SourceLocation::current());

struct GeneratedBiometricToken {
  std::string customerUserHash;
  std::string encryptedBiometricToken;
};
// An "onBiometricTokenGenerated" body: an array whose first two elements are
// text (more are ignored). Malformed: error "Malformed
// onBiometricTokenGenerated payload: <summary>".
std::optional<GeneratedBiometricToken> generatedBiometricToken(
    const std::optional<UntypedValue>& body, const Logging& logger,
    SourceLocation location = SourceLocation::current());

struct ExternalLink {
  platform::URL url;
  portica::LinkTarget target;
};
// A "navigationExternalLink" body: an array whose first element is an object
// with "url" (text), optional "target" ("browser" or "overlay"; overlay when
// absent) and optional "fullscreen" (Boolean, unused). Only http and https
// links open. Any failure logs error "Failed to build external link url: "
// with the link's scheme and host at most (its path and query may carry
// tokens and personal data); success logs debug "Opening external link: "
// with scheme and host and " target=" with the target.
std::optional<ExternalLink> externalLink(const std::optional<UntypedValue>& body,
                                         const Logging& logger,
                                         SourceLocation location = SourceLocation::current());

// An "analyticsV2Send" body: an array of at least two objects, the web event
// and its context.
std::optional<std::pair<UntypedMap, UntypedMap>> analyticsEventAndContext(
    const std::optional<UntypedValue>& body);

}  // namespace core
