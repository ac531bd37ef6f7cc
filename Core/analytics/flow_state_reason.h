/*
 * Models the reason for a flow's state change as one value that holds a case from one of three
 * enums. Macro lists give each enum its cases and their texts, and the same lists feed the
 * raw-value tables further down, so enum and text cannot drift apart. Code builds a reason through
 * the static factories or parses it from text, and reads the text back with rawValue. Errors can
 * implement the small interface at the end to choose the error case they are reported under.
 */
#pragma once
// Why a flow changed state: an error, an exit or a resumption. The text form
// of a reason is the text of the reason it carries.

#include <optional>
#include <string_view>
#include <variant>

#include "platform/coding/raw_value.h"

namespace core {

// Each text is the case name with a capital first letter.
#define CORE_FLOW_STATE_ERROR_CASES(X)                                                        \
  X(microphonePermissionDenied, "MicrophonePermissionDenied")                                 \
  X(cameraPermissionDenied, "CameraPermissionDenied")                                         \
  X(permissionsUnavailable, "PermissionsUnavailable")                                         \
  X(cameraNotDetected, "CameraNotDetected")                                                   \
  X(cameraException, "CameraException")                                                       \
  X(failedToWriteToDisk, "FailedToWriteToDisk")                                               \
  X(invalidImageData, "InvalidImageData")                                                     \
  X(workflowTaskAbandoned, "WorkflowTaskAbandoned")                                           \
  X(workflowTaskError, "WorkflowTaskError")                                                   \
  X(biometricTokenRetrievalException, "BiometricTokenRetrievalException")                     \
  X(biometricTokenStorageException, "BiometricTokenStorageException")                         \
  X(workflowVersionMismatch, "WorkflowVersionMismatch")                                       \
  X(expiredToken, "ExpiredToken")                                                             \
  X(networkException, "NetworkException")                                                     \
  X(uploadError, "UploadError")                                                               \
  X(initialisationInvalid, "InitialisationInvalid")                                           \
  X(appTerminated, "AppTerminated")                                                           \
  X(genericException, "GenericException")                                                     \
  X(geoBlocked, "GeoBlocked")                                                                 \
  X(workflowInputError, "WorkflowInputError")                                                 \
  X(unsupportedError, "UnsupportedError")                                                     \
  X(unsupportedFeatureError, "UnsupportedFeatureError")                                       \
  X(sdkVersionInsufficient, "SdkVersionInsufficient")                                         \
  X(missingSteps, "MissingSteps")                                                             \
  X(invalidCountryCode, "InvalidCountryCode")                                                 \
  X(invalidDocumentTitle, "InvalidDocumentTitle")                                             \
  X(invalidDocumentFormatAndCountryCombination, "InvalidDocumentFormatAndCountryCombination") \
  X(invalidDocumentTypeException, "InvalidDocumentTypeException")                             \
  X(multipleApplicantsException, "MultipleApplicantsException")                               \
  X(duplicateGenericDocument, "DuplicateGenericDocument")                                     \
  X(invalidCustomTranslations, "InvalidCustomTranslations")                                   \
  X(duplicatedFaceCaptureVariantException, "DuplicatedFaceCaptureVariantException")           \
  X(duplicatedFlowStepException, "DuplicatedFlowStepException")                               \
  X(crossDeviceRestartError, "CrossDeviceRestartError")                                       \
  X(crossDeviceDesktopError, "CrossDeviceDesktopError")                                       \
  X(crossDeviceVerificationInvalidError, "CrossDeviceVerificationInvalidError")               \
  X(crossDeviceVerificationAbortError, "CrossDeviceVerificationAbortError")

// In the order of a module run's exit reasons, which convert one to one.
#define CORE_FLOW_STATE_EXIT_CASES(X) \
  X(userExit, "UserExit")             \
  X(consentDenied, "ConsentDenied")   \
  X(requiredNfcNotCompleted, "RequiredNfcNotCompleted")

// An entry added here reaches both the Resumed enum and its text table, because both expand this
// list.
#define CORE_FLOW_STATE_RESUMED_CASES(X)        \
  X(appBackInForeground, "AppBackInForeground") \
  X(appBackToActive, "AppBackToActive")

// An aggregate without constructors of its own, which is why the factories can return a braced
// reason. A default-made value is not empty: the variant then holds an Error with the value zero.
struct FlowStateReason {
  // The three enums are separate scoped types, so a case of one does not convert to another and
  // the variant can tell them apart by type alone.
  enum class Error { CORE_FLOW_STATE_ERROR_CASES(PLATFORM_ENUM_CASE) };
  enum class Exit { CORE_FLOW_STATE_EXIT_CASES(PLATFORM_ENUM_CASE) };
  enum class Resumed { CORE_FLOW_STATE_RESUMED_CASES(PLATFORM_ENUM_CASE) };

  // Holds one reason at a time. The alternative in use tells whether it is an error, an exit or a
  // resumption, so no separate tag is needed.
  std::variant<Error, Exit, Resumed> value;

  // The parameter's type picks the variant's alternative. For example, error(Error::expiredToken)
  // holds an Error, and its rawValue is "ExpiredToken".
  static FlowStateReason error(Error reason) { return {reason}; }
  static FlowStateReason exit(Exit reason) { return {reason}; }
  static FlowStateReason resumed(Resumed reason) { return {reason}; }

  // Exit reasons are tried first, then error reasons, then resumed ones;
  // the match is exact.
  static std::optional<FlowStateReason> fromRawValue(std::string_view text);
  // Gives back the text that fromRawValue accepted, and parsing this text gives an equal reason as
  // long as no text is in two lists.
  std::string_view rawValue() const;

  // Compares the alternative first and then the case, so an exit reason never equals a resumed
  // one, even if their enumerators have the same number.
  bool operator==(const FlowStateReason&) const = default;
};

// These stand outside the struct because they name its nested enums in full. The conversions in
// both directions go through platform::rawValue and platform::fromRawValue for these types, so a
// new reason enum needs its own line here as well as a place in the variant.
PLATFORM_RAW_VALUES(FlowStateReason::Error, CORE_FLOW_STATE_ERROR_CASES)
PLATFORM_RAW_VALUES(FlowStateReason::Exit, CORE_FLOW_STATE_EXIT_CASES)
PLATFORM_RAW_VALUES(FlowStateReason::Resumed, CORE_FLOW_STATE_RESUMED_CASES)

// Errors that name the reason under which a flow-state event reports them.
class FlowStateEventRepresentable {
 public:
  // Virtual so that an object can be deleted through a pointer to this interface.
  virtual ~FlowStateEventRepresentable() = default;
  // Returns an Error rather than a whole FlowStateReason, so an implementer cannot report itself
  // as an exit or a resumption.
  virtual FlowStateReason::Error analyticsStateReason() const = 0;
};

}  // namespace core
