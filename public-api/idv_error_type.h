#pragma once
// The fixed error types of the public error. In JSON a type is an object with
// one member named by the case and holding an empty object:
//   {"networkException": {}}

#include <string_view>

#include "platform/coding/coding_fwd.h"
#include "public-api/idv_error_category.h"

namespace portica {

// Declared in alphabetical order.
enum class IdvErrorType {
  apiError,
  appTerminated,
  biometricTokenRetrievalCustomerUserHashMissing,
  biometricTokenRetrievalEncryptedBiometricTokenNotFound,
  biometricTokenStorageCustomerUserHashMissing,
  biometricTokenStorageEncryptedBiometricTokenMissing,
  biometricTokenStorageError,
  cameraException,
  cameraNotDetected,
  cameraPermissionDenied,
  certificatePinningFailed,
  duplicateGenericDocument,
  duplicateStep,
  expiredToken,
  failedToWriteToDisk,
  genericException,
  geoBlocked,
  initialisationInvalid,
  invalidCountryCode,
  invalidCustomTranslations,
  invalidDocumentFormatAndCountryCombination,
  invalidDocumentTitle,
  invalidDocumentTypeException,
  invalidImageData,
  invalidSdkParameter,
  invalidToken,
  microphonePermissionDenied,
  missingLogoCobrandingParameter,
  missingSteps,
  moduleLoadError,
  networkException,
  nfcInputNotAvailable,
  permissionsUnavailable,
  sdkVersionInsufficient,
  unsupportedError,
  unsupportedFeatureError,
  uploadError,
  welcomeMustBeFirstStep,
  workflowInputError,
  workflowTaskAbandoned,
  workflowTaskError,
  workflowVersionMismatch,
};

// The case's name as written here ("genericException"): its text form.
std::string_view caseName(IdvErrorType type);
// The type's fixed English message: the default message of an error of it.
std::string_view message(IdvErrorType type);
IdvErrorCategory category(IdvErrorType type);

}  // namespace portica

namespace platform {

template <class T>
struct Coding;

template <>
struct Coding<portica::IdvErrorType> {
  static void encode(const portica::IdvErrorType& type, Encoder& encoder);
  static portica::IdvErrorType decode(const Decoder& decoder);
};

}  // namespace platform
