/*
 * Defines four closed lists of reasons, for errors, exits, inactivity and resumption, and a record
 * that can hold one of each. Every list is an X-macro: the class expands it into a scoped enum,
 * and the registrations at the end expand it again to attach the text. Senders can use the raw
 * values alone, or fill the record through its constructor and call encode. The record has no
 * setters, so its reasons are chosen when it is built.
 */
#pragma once
// The reason vocabularies of a flow state event's "stateReason". The kit sends
// their raw values as text; the record itself is offered to other senders.

#include <optional>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Shared with ErrorScreenEvent::ErrorReason, a distinct type with the same cases.
#define EVENTLINE_FLOW_ERROR_CASES(X)                                                         \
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
  X(workflowBiometricTokenStorageException, "WorkflowBiometricTokenStorageException")         \
  X(crossDeviceRestartError, "CrossDeviceRestartError")                                       \
  X(crossDeviceDesktopError, "CrossDeviceDesktopError")                                       \
  X(crossDeviceVerificationInvalidError, "CrossDeviceVerificationInvalidError")               \
  X(crossDeviceVerificationAbortError, "CrossDeviceVerificationAbortError")                   \
  X(invalidToken, "InvalidToken")                                                             \
  X(expiredToken, "ExpiredToken")                                                             \
  X(networkException, "NetworkException")                                                     \
  X(uploadError, "UploadError")                                                               \
  X(initialisationInvalid, "InitialisationInvalid")                                           \
  X(sdkVersionInsufficient, "SdkVersionInsufficient")                                         \
  X(unsupportedError, "UnsupportedError")                                                     \
  X(unsupportedFeatureError, "UnsupportedFeatureError")                                       \
  X(invalidSdkParameter, "InvalidSdkParameter")                                               \
  X(missingSteps, "MissingSteps")                                                             \
  X(duplicateStep, "DuplicateStep")                                                           \
  X(welcomeMustBeFirstStep, "WelcomeMustBeFirstStep")                                         \
  X(workflowVersionMismatch, "WorkflowVersionMismatch")                                       \
  X(workflowInputError, "WorkflowInputError")                                                 \
  X(missingLogoCobrandingParameter, "MissingLogoCobrandingParameter")                         \
  X(invalidCustomTranslations, "InvalidCustomTranslations")                                   \
  X(invalidCountryCode, "InvalidCountryCode")                                                 \
  X(invalidDocumentFormatAndCountryCombination, "InvalidDocumentFormatAndCountryCombination") \
  X(invalidDocumentTypeException, "InvalidDocumentTypeException")                             \
  X(invalidDocumentTitle, "InvalidDocumentTitle")                                             \
  X(duplicateGenericDocument, "DuplicateGenericDocument")                                     \
  X(nfcInputNotAvailable, "NfcInputNotAvailable")                                             \
  X(appTerminated, "AppTerminated")                                                           \
  X(genericException, "GenericException")                                                     \
  X(geoBlocked, "GeoBlocked")                                                                 \
  X(moduleLoadError, "ModuleLoadError")

// To add a reason, add one X row with the enumerator first and its text second, and end every row
// but the last with a backslash so the macro continues.
#define EVENTLINE_FLOW_EXIT_CASES(X) \
  X(userExit, "UserExit")            \
  X(consentDenied, "ConsentDenied")  \
  X(requiredNfcNotCompleted, "RequiredNfcNotCompleted")

// These reasons and the resumed ones are separate lists with no link in code: nothing checks that
// appInBackground is later followed by appBackInForeground.
#define EVENTLINE_FLOW_INACTIVE_CASES(X) \
  X(appInBackground, "AppInBackground")  \
  X(appInactive, "AppInactive")

// The text is what gets written, so an enumerator can be renamed without altering the output as
// long as its string stays the same.
#define EVENTLINE_FLOW_RESUMED_CASES(X)         \
  X(appBackInForeground, "AppBackInForeground") \
  X(appBackToActive, "AppBackToActive")

// Serves two purposes: it is the scope that names the four enums, and it is a record of optional
// reasons. Using an enum on its own does not require a FlowStates object.
class FlowStates {
 public:
  // Expands the list that ErrorScreenEvent's reason also uses, so a case added for one appears in
  // both. The types still do not convert into each other, and code that maps between them must do
  // so explicitly.
  enum class FlowErrorStates { EVENTLINE_FLOW_ERROR_CASES(PLATFORM_ENUM_CASE) };
  enum class FlowExitStates { EVENTLINE_FLOW_EXIT_CASES(PLATFORM_ENUM_CASE) };
  enum class FlowInactiveReasons { EVENTLINE_FLOW_INACTIVE_CASES(PLATFORM_ENUM_CASE) };
  // Being scoped, the four enums cannot be mixed up: passing a FlowInactiveReasons value where a
  // FlowResumedReasons is expected fails to compile.
  enum class FlowResumedReasons { EVENTLINE_FLOW_RESUMED_CASES(PLATFORM_ENUM_CASE) };

  // An argument that does not apply is passed as nullopt, since there are no defaults; a record
  // for a plain user exit has flowExitStates set and the other three empty.
  FlowStates(std::optional<FlowErrorStates> flowErrorStates,
             std::optional<FlowExitStates> flowExitStates,
             std::optional<FlowInactiveReasons> flowInactiveReasons,
             std::optional<FlowResumedReasons> flowResumedReasons);

  void encode(platform::Encoder& encoder) const;

 private:
  // Emptiness is held by the optional, not by a special enumerator, so the lists need no "none"
  // case.
  std::optional<FlowErrorStates> flowErrorStates_;
  std::optional<FlowExitStates> flowExitStates_;
  std::optional<FlowInactiveReasons> flowInactiveReasons_;
  std::optional<FlowResumedReasons> flowResumedReasons_;
};

// Each registration must name the same list as its enum above. They follow the class because a
// nested enum can be named from outside only once the class has declared it.
PLATFORM_RAW_VALUES(FlowStates::FlowErrorStates, EVENTLINE_FLOW_ERROR_CASES)
PLATFORM_RAW_VALUES(FlowStates::FlowExitStates, EVENTLINE_FLOW_EXIT_CASES)
PLATFORM_RAW_VALUES(FlowStates::FlowInactiveReasons, EVENTLINE_FLOW_INACTIVE_CASES)
PLATFORM_RAW_VALUES(FlowStates::FlowResumedReasons, EVENTLINE_FLOW_RESUMED_CASES)

}  // namespace eventline
