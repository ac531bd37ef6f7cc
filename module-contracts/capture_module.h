#pragma once
// The identifier of every capture module. The raw values are the module names
// that the server and hosted pages use, so they must stay exactly as written.

#include "platform/coding/raw_value.h"

namespace covenary {

// In alphabetical order of the raw values; allCases keeps this order.
#define COVENARY_CAPTURE_MODULE_CASES(X)             \
  X(advancedElectronicSignature)                     \
  X(authenticatePasskey)                             \
  X(biometricTokenRetrieval)                         \
  X(biometricTokenStorage)                           \
  X(complete)                                        \
  X(consent)                                         \
  X(crossDeviceConnect)                              \
  X(crossDeviceMobile)                               \
  X(document)                                        \
  X(electronicId)                                    \
  X(enrollPasskey)                                   \
  X(error)                                           \
  X(faceMotion)                                      \
  X(facePhoto)                                       \
  X(faceVideo)                                       \
  X(ial2)                                            \
  X(microsoftEntraIssueVerifiedCredential)           \
  X(microsoftEntraIssueVerifiedCredentialCorvaneKyc) \
  X(microsoftEntraPresentVerifiedCredential)         \
  X(nfc)                                             \
  X(oneTimePassword)                                 \
  X(permissions)                                     \
  X(profileData)                                     \
  X(proofOfAddress)                                  \
  X(qualifiedElectronicSignature)                    \
  X(requestComplianceConsent)                        \
  X(requestDiatfConsent)                             \
  X(requestEvisaUk)                                  \
  X(requestFaceBiometricsTelvo)                      \
  X(retry)                                           \
  X(welcome)

enum class CaptureModule { COVENARY_CAPTURE_MODULE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(CaptureModule, COVENARY_CAPTURE_MODULE_CASES)

}  // namespace covenary
