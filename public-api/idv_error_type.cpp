/*
 * Keeps one table that gives an error type its JSON name, category and fixed message, and answers
 * the public lookups from it by using the enumerator's value as the index. That works only while
 * the rows stand in the order of the enumeration, which is checked at compile time. The JSON
 * coding uses the same rows: encoding takes the name by index, while decoding goes the other way
 * and searches the rows for the name that was read. The table is constant, so the lookups share no
 * changing state.
 */
#include "public-api/idv_error_type.h"

#include <array>

#include "platform/coding/coding.h"

namespace portica {
namespace {

// One row of the table. The views point at string literals, which live as long as the program, so
// the lookups can hand them out without copying; a row must not refer to a temporary string.
struct Entry {
  // Repeats the row's own index, which lets the check below compare the two.
  IdvErrorType type;
  // Serves as both the text form and the JSON member name, so changing it changes what is written
  // and which input is matched.
  std::string_view name;
  IdvErrorCategory category;
  // Becomes the message of an IdvError that is built without one.
  std::string_view message;
};

using enum IdvErrorCategory;

// In the order of the enumeration, so a case's entry is at its index.
constexpr std::array<Entry, 42> entries{{
    {IdvErrorType::apiError, "apiError", processing,
     "Flow error due to a critical network request failure"},
    {IdvErrorType::appTerminated, "appTerminated", general,
     "Flow error due to app containing SDK being externally terminated"},
    {IdvErrorType::biometricTokenRetrievalCustomerUserHashMissing,
     "biometricTokenRetrievalCustomerUserHashMissing", processing,
     "Flow error due to customer user hash missing when retrieving local face authentication "
     "token"},
    {IdvErrorType::biometricTokenRetrievalEncryptedBiometricTokenNotFound,
     "biometricTokenRetrievalEncryptedBiometricTokenNotFound", processing,
     "Flow error due to no token found for the provided customer user hash when retrieving local "
     "face authentication token"},
    {IdvErrorType::biometricTokenStorageCustomerUserHashMissing,
     "biometricTokenStorageCustomerUserHashMissing", processing,
     "Flow error due to customer user hash missing when storing local face authentication token"},
    {IdvErrorType::biometricTokenStorageEncryptedBiometricTokenMissing,
     "biometricTokenStorageEncryptedBiometricTokenMissing", processing,
     "Flow error due to encrypted biometric token missing when storing local face authentication "
     "token"},
    {IdvErrorType::biometricTokenStorageError, "biometricTokenStorageError", processing,
     "Flow error due to failure when storing local face authentication token"},
    {IdvErrorType::cameraException, "cameraException", deviceCapabilities,
     "Flow error due to generic camera-related issue"},
    {IdvErrorType::cameraNotDetected, "cameraNotDetected", deviceCapabilities,
     "Flow error due to camera not found"},
    {IdvErrorType::cameraPermissionDenied, "cameraPermissionDenied", permissions,
     "Flow error due to camera permission being declined at app-level"},
    {IdvErrorType::certificatePinningFailed, "certificatePinningFailed", network,
     "The server's certificate did not match any of the supplied public key hashes."},
    {IdvErrorType::duplicateGenericDocument, "duplicateGenericDocument", initialisation,
     "Flow cannot be initialised due to a duplicate generic document definition provided in the "
     "document step configuration"},
    {IdvErrorType::duplicateStep, "duplicateStep", initialisation,
     "Flow cannot be initialised due to duplicate declaration in 'steps'"},
    {IdvErrorType::expiredToken, "expiredToken", authentication,
     "Flow cannot be initiated due to expired authentication token"},
    {IdvErrorType::failedToWriteToDisk, "failedToWriteToDisk", processing,
     "(Mobile-only) Flow error due to inability to write to device"},
    {IdvErrorType::genericException, "genericException", general,
     "Generic flow error due to unknown error type"},
    {IdvErrorType::geoBlocked, "geoBlocked", general,
     "Flow error due to request coming from geo-blocked country"},
    {IdvErrorType::initialisationInvalid, "initialisationInvalid", initialisation,
     "Generic flow initialisation error"},
    {IdvErrorType::invalidCountryCode, "invalidCountryCode", initialisation,
     "Flow cannot be initialised due to an invalid country code provided in the document step "
     "configuration"},
    {IdvErrorType::invalidCustomTranslations, "invalidCustomTranslations", initialisation,
     "Flow cannot be initialised due to an invalid translation key being provided"},
    {IdvErrorType::invalidDocumentFormatAndCountryCombination,
     "invalidDocumentFormatAndCountryCombination", initialisation,
     "Flow cannot be initialised due to an invalid country code / document type combination being "
     "provided in the document step configuration"},
    {IdvErrorType::invalidDocumentTitle, "invalidDocumentTitle", initialisation,
     "Flow cannot be initialised due to an invalid generic document title provided in the "
     "document step configuration"},
    {IdvErrorType::invalidDocumentTypeException, "invalidDocumentTypeException", initialisation,
     "DocumentType.UNKNOWN should not be used."},
    {IdvErrorType::invalidImageData, "invalidImageData", processing,
     "Flow error due to error in image compression or on-device processing"},
    {IdvErrorType::invalidSdkParameter, "invalidSdkParameter", initialisation,
     "Flow cannot be initialised due to invalid initialisation parameters"},
    {IdvErrorType::invalidToken, "invalidToken", authentication,
     "Flow cannot be initiated due invalid authentication token"},
    {IdvErrorType::microphonePermissionDenied, "microphonePermissionDenied", permissions,
     "Flow error due to microphone permission being declined at app-level"},
    {IdvErrorType::missingLogoCobrandingParameter, "missingLogoCobrandingParameter", initialisation,
     "Flow cannot be initialised as logo cobranding requires both a light and dark mode logo "
     "image"},
    {IdvErrorType::missingSteps, "missingSteps", initialisation,
     "Flow cannot be initialised due to empty 'steps' declaration"},
    {IdvErrorType::moduleLoadError, "moduleLoadError", processing,
     "The module encountered an error while loading"},
    {IdvErrorType::networkException, "networkException", network,
     "Generic flow error due to network issue"},
    {IdvErrorType::nfcInputNotAvailable, "nfcInputNotAvailable", processing,
     "(Mobile-only) The expected processing input (e.g. NFC key) expected by the NFC module was "
     "not provided"},
    {IdvErrorType::permissionsUnavailable, "permissionsUnavailable", permissions,
     "Flow error due to SDK not being able to assess permissions (webview context)"},
    {IdvErrorType::sdkVersionInsufficient, "sdkVersionInsufficient", initialisation,
     "Flow cannot be initialised due to invalid SDK version"},
    {IdvErrorType::unsupportedError, "unsupportedError", initialisation,
     "Flow cannot be initialised due to a selected module not being supported (environment or "
     "client)"},
    {IdvErrorType::unsupportedFeatureError, "unsupportedFeatureError", initialisation,
     "Flow cannot be initialised due to a selected feature not being supported (environment or "
     "client)"},
    {IdvErrorType::uploadError, "uploadError", network, "Flow error due to failed media upload"},
    {IdvErrorType::welcomeMustBeFirstStep, "welcomeMustBeFirstStep", initialisation,
     "Flow cannot be initialised if 'Welcome' step is present but not first in the list of steps"},
    {IdvErrorType::workflowInputError, "workflowInputError", initialisation,
     "Flow error due to invalid or missing inputs provided as part of the workflow "
     "initialisation"},
    {IdvErrorType::workflowTaskAbandoned, "workflowTaskAbandoned", processing,
     "Flow error due to workflow already been completed or expired"},
    {IdvErrorType::workflowTaskError, "workflowTaskError", processing,
     "Flow error due to generic workflow error"},
    {IdvErrorType::workflowVersionMismatch, "workflowVersionMismatch", initialisation,
     "Flow cannot be initialised due to target workflow requiring a higher version of the SDK"},
}};

// Compares each row's type with its position. apiError has the value 0 and stands in row 0,
// networkException has 30 and stands in row 30. If the first two rows were swapped, row 0 would
// hold appTerminated with the value 1, and the result would be false.
constexpr bool entriesFollowTheEnumeration() {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (static_cast<std::size_t>(entries[i].type) != i) return false;
  }
  return true;
}
// Stops the build when a row is out of place. The loop runs over the rows, not the enumeration, so
// a case added at the end of the enum needs its own row and a larger array size. Raising the size
// alone fails here, because the blank last row would hold the value 0.
static_assert(entriesFollowTheEnumeration());

// Gathers the names at compile time for the decoding helper. They are copied from the rows, so a
// new row brings its name along and there is no second list to maintain.
constexpr auto caseNames = [] {
  std::array<std::string_view, entries.size()> names{};
  for (std::size_t i = 0; i < entries.size(); ++i) names[i] = entries[i].name;
  return names;
}();

// The value must be a declared enumerator, 0 to 41, since it is used directly as the index. The
// reference points into the constant table and stays valid.
const Entry& entryOf(IdvErrorType type) {
  return entries[static_cast<std::size_t>(type)];
}

}  // namespace

// Returns a view of a literal, so the caller may keep it without copying.
std::string_view caseName(IdvErrorType type) {
  return entryOf(type).name;
}

// IdvError copies this text into its own string, so later edits to a row affect only errors that
// are built without a message.
std::string_view message(IdvErrorType type) {
  return entryOf(type).message;
}

// The family is set row by row and does not follow from the wording: apiError mentions a network
// request but counts as processing, while uploadError and networkException count as network.
IdvErrorCategory category(IdvErrorType type) {
  return entryOf(type).category;
}

}  // namespace portica

namespace platform {

// Writes the same text that caseName returns, as the object's single member. This is a member of a
// full specialisation, so it is defined without a template header.
void Coding<portica::IdvErrorType>::encode(const portica::IdvErrorType& type, Encoder& encoder) {
  encodeSingleKeyObject(encoder, portica::entryOf(type).name);
}

portica::IdvErrorType Coding<portica::IdvErrorType>::decode(const Decoder& decoder) {
  // The case's object is opened but not read: any members it holds are ignored.
  const auto object = decodeSingleKeyObject(decoder, portica::caseNames, "IdvErrorType");
  // The helper gives back a name and not an index, so the row is found by comparing names; the
  // names in the table are all different, so at most one row matches.
  for (const auto& entry : portica::entries) {
    if (entry.name == object.caseName) return entry.type;
  }
  // Reached only if the helper returned a name outside caseNames, since those names come from the
  // very rows just searched. It therefore marks a programming error and not bad input.
  fatalError("IdvErrorType: a case name without a case");
}

}  // namespace platform
