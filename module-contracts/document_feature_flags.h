/*
 * Each key table is a macro list expanded twice, once into the cases of a key enumeration and once
 * into their raw values, so cases and key strings cannot drift apart. The structures then pair
 * each key with a member in codingFields, which describes the fields without needing an object.
 * The flags structure holds a list of enabled documents, whose shape takes its key enumeration as
 * a template parameter.
 */
#pragma once
// The document module's feature flags, under snake-case keys.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "module-contracts/key_field.h"
#include "platform/coding/raw_value.h"

namespace covenary {

// The first argument names the enumerator and the second, where given, is the key string that
// differs from it.
#define COVENARY_DOCUMENT_ENABLED_DOCUMENT_KEYS(X) \
  X(country)                                       \
  X(documentType, "document_type")

// A document for which a feature is enabled; two contract types share the
// shape, each with its own key table.
template <class Keys>
struct DocumentEnabledDocumentShape {
  using CodingKeys = Keys;

  // Neither member is optional, so an entry cannot express a missing country or type, only an
  // empty string.
  std::string country;
  // A free string, not one of the configuration's document types.
  std::string documentType;

  // Works for any Keys type that has enumerators named country and documentType; one without them
  // fails to compile when this is used.
  static constexpr auto codingFields() {
    return std::tuple{keyField(Keys::country, &DocumentEnabledDocumentShape::country),
                      keyField(Keys::documentType, &DocumentEnabledDocumentShape::documentType)};
  }
};

// Reached as DocumentAutoCaptureEnabledDocument::CodingKeys.
enum class DocumentAutoCaptureEnabledDocumentCodingKeys {
  // Same table as the enumeration below, yet a separate type, which is what makes the two document
  // structures distinct and not assignable to each other.
  COVENARY_DOCUMENT_ENABLED_DOCUMENT_KEYS(PLATFORM_ENUM_CASE)
};
PLATFORM_RAW_VALUES(DocumentAutoCaptureEnabledDocumentCodingKeys,
                    COVENARY_DOCUMENT_ENABLED_DOCUMENT_KEYS)

// Reached as DocumentEnabledDocumentType::CodingKeys.
enum class DocumentEnabledDocumentTypeCodingKeys {
  COVENARY_DOCUMENT_ENABLED_DOCUMENT_KEYS(PLATFORM_ENUM_CASE)
};
PLATFORM_RAW_VALUES(DocumentEnabledDocumentTypeCodingKeys, COVENARY_DOCUMENT_ENABLED_DOCUMENT_KEYS)

using DocumentAutoCaptureEnabledDocument =
    DocumentEnabledDocumentShape<DocumentAutoCaptureEnabledDocumentCodingKeys>;
using DocumentEnabledDocumentType =
    DocumentEnabledDocumentShape<DocumentEnabledDocumentTypeCodingKeys>;

// Changing a second argument changes the key in the JSON; changing a first argument also means
// changing codingFields below.
#define COVENARY_DOCUMENT_FEATURE_FLAGS_KEYS(X)                     \
  X(autoCaptureEnabledDocuments, "auto_capture_enabled_documents")  \
  X(autoCaptureTimeoutMs, "auto_capture_timeout_ms")                \
  X(enableAutoCaptureDocCapture, "enable_auto_capture_doc_capture") \
  X(enableIqExperiment, "enable_iq_experiment")                     \
  X(enableJsCameraDocCapture, "enable_js_camera_doc_capture")       \
  X(enableLocalePreSelection, "enable_locale_pre_selection")        \
  X(enableNativeCameraFallback, "enable_native_camera_fallback")    \
  X(enablePassportCard, "enable_passport_card")                     \
  X(enableUlmora, "enable_ulmora")                                  \
  X(enableUlmoraDocSelection, "enable_ulmora_doc_selection")        \
  X(maxTotalRetries, "max_total_retries")

// Reached as DocumentFeatureFlags::CodingKeys.
enum class DocumentFeatureFlagsCodingKeys {
  // An entry such as maxTotalRetries contributes only its case name here; "max_total_retries"
  // comes in with the raw values.
  COVENARY_DOCUMENT_FEATURE_FLAGS_KEYS(PLATFORM_ENUM_CASE)
};
PLATFORM_RAW_VALUES(DocumentFeatureFlagsCodingKeys, COVENARY_DOCUMENT_FEATURE_FLAGS_KEYS)

struct DocumentFeatureFlags {
  using CodingKeys = DocumentFeatureFlagsCodingKeys;

  // The one member that is not optional: once in this structure, an absent list and an empty one
  // look the same.
  std::vector<DocumentAutoCaptureEnabledDocument> autoCaptureEnabledDocuments;
  // Unset is distinct from 0, so read it with a fallback and not as a plain number.
  std::optional<double> autoCaptureTimeoutMs;
  // This and the other optional booleans have three states. Testing the optional itself asks
  // whether it is set, so a flag set to false still counts as true in a bare condition; compare
  // the contained value or use value_or.
  std::optional<bool> enableAutoCaptureDocCapture;
  std::optional<bool> enableIqExperiment;
  std::optional<bool> enableJsCameraDocCapture;
  std::optional<bool> enableLocalePreSelection;
  std::optional<bool> enableNativeCameraFallback;
  std::optional<bool> enablePassportCard;
  std::optional<bool> enableUlmora;
  std::optional<bool> enableUlmoraDocSelection;
  // Held as a double, so a fractional count can be represented and code that needs a whole number
  // must convert it.
  std::optional<double> maxTotalRetries;

  // A new flag needs an entry in the key table, a member and a line here; without the line it
  // still compiles but is missing from the described fields. The compiler also accepts a key
  // paired with the wrong member, as the boolean flags share one type.
  static constexpr auto codingFields() {
    using C = DocumentFeatureFlags;
    using K = CodingKeys;
    return std::tuple{keyField(K::autoCaptureEnabledDocuments, &C::autoCaptureEnabledDocuments),
                      keyField(K::autoCaptureTimeoutMs, &C::autoCaptureTimeoutMs),
                      keyField(K::enableAutoCaptureDocCapture, &C::enableAutoCaptureDocCapture),
                      keyField(K::enableIqExperiment, &C::enableIqExperiment),
                      keyField(K::enableJsCameraDocCapture, &C::enableJsCameraDocCapture),
                      keyField(K::enableLocalePreSelection, &C::enableLocalePreSelection),
                      keyField(K::enableNativeCameraFallback, &C::enableNativeCameraFallback),
                      keyField(K::enablePassportCard, &C::enablePassportCard),
                      keyField(K::enableUlmora, &C::enableUlmora),
                      keyField(K::enableUlmoraDocSelection, &C::enableUlmoraDocSelection),
                      keyField(K::maxTotalRetries, &C::maxTotalRetries)};
  }
};

}  // namespace covenary
