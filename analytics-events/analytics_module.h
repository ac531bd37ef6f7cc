/*
 * Declares the module names once, as a list of identifier and text pairs, and expands that list
 * into an enum and its raw strings. Other headers can expand the list too, since the macro stays
 * defined after this one ends. Adding, removing or respelling an entry therefore changes every
 * enum built from it, not just AnalyticsModule. The text does not always follow from the
 * identifier by raising its first letter: nfc maps to "NFC", while ial2 maps to "Ial2".
 */
#pragma once
// The modules of a verification run, as analytics names them.

#include "platform/coding/raw_value.h"

namespace eventline {

// Shared with OrchestrationConfiguration::Steps, a distinct type with the same
// cases. "NFC" is all upper case.
#define EVENTLINE_ANALYTICS_MODULE_CASES(X)                                             \
  X(advancedElectronicSignature, "AdvancedElectronicSignature")                         \
  X(authenticatePasskey, "AuthenticatePasskey")                                         \
  X(biometricTokenRetrieval, "BiometricTokenRetrieval")                                 \
  X(biometricTokenStorage, "BiometricTokenStorage")                                     \
  X(complete, "Complete")                                                               \
  X(consent, "Consent")                                                                 \
  X(crossDeviceConnect, "CrossDeviceConnect")                                           \
  X(crossDeviceMobile, "CrossDeviceMobile")                                             \
  X(document, "Document")                                                               \
  X(electronicId, "ElectronicId")                                                       \
  X(enrollPasskey, "EnrollPasskey")                                                     \
  X(error, "Error")                                                                     \
  X(faceMotion, "FaceMotion")                                                           \
  X(facePhoto, "FacePhoto")                                                             \
  X(faceVideo, "FaceVideo")                                                             \
  X(ial2, "Ial2")                                                                       \
  X(microsoftEntraIssueVerifiedCredential, "MicrosoftEntraIssueVerifiedCredential")     \
  X(microsoftEntraPresentVerifiedCredential, "MicrosoftEntraPresentVerifiedCredential") \
  X(nfc, "NFC")                                                                         \
  X(oneTimePassword, "OneTimePassword")                                                 \
  X(permissions, "Permissions")                                                         \
  X(profileData, "ProfileData")                                                         \
  X(proofOfAddress, "ProofOfAddress")                                                   \
  X(qualifiedElectronicSignature, "QualifiedElectronicSignature")                       \
  X(requestDiatfConsent, "RequestDiatfConsent")                                         \
  X(requestEvisaUk, "RequestEvisaUk")                                                   \
  X(retry, "Retry")                                                                     \
  X(welcome, "Welcome")

// A scoped enum keeps short names such as error, retry and complete apart from the same names in
// AnalyticsScreen, and stops a module from being passed where a screen is expected.
enum class AnalyticsModule { EVENTLINE_ANALYTICS_MODULE_CASES(PLATFORM_ENUM_CASE) };
// Pairs each enumerator with the second column of its entry, so AnalyticsModule::faceMotion has
// the raw value "FaceMotion". Changing that column changes the raw value even though callers still
// compile.
PLATFORM_RAW_VALUES(AnalyticsModule, EVENTLINE_ANALYTICS_MODULE_CASES)

}  // namespace eventline
