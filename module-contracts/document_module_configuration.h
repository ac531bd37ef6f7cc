/*
 * Two string-valued enumerations and one structure describe the settings, with the offered
 * documents built from the custom document and filter types. Every setting is optional, so a
 * default-constructed configuration states nothing, and false or an empty list remains different
 * from unset.
 */
#pragma once
// How the document module is set up: offered documents, capture kind, NFC
// policy and behaviour switches.

#include <optional>
#include <tuple>
#include <vector>

#include "module-contracts/document_custom_document.h"
#include "module-contracts/document_filter.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace covenary {

#define COVENARY_DOCUMENT_CAPTURE_TYPE_CASES(X) X(photo) X(video)

// The case list feeds both this enumeration and its raw values, so a new capture type is added
// only in the list.
enum class DocumentCaptureType { COVENARY_DOCUMENT_CAPTURE_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(DocumentCaptureType, COVENARY_DOCUMENT_CAPTURE_TYPE_CASES)

// Capitalised raw values: they are shared with the public NFC policy, and
// Core converts between the two through them.
#define COVENARY_DOCUMENT_NFC_POLICY_CASES(X) \
  X(disabled, "Disabled")                     \
  X(nfcPolicyOptional, "Optional")            \
  X(nfcPolicyRequired, "Required")

enum class DocumentNFCPolicy { COVENARY_DOCUMENT_NFC_POLICY_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(DocumentNFCPolicy, COVENARY_DOCUMENT_NFC_POLICY_CASES)

struct DocumentModuleConfiguration {
  std::optional<bool> allowModuleFinishViaBackend;
  std::optional<DocumentCaptureType> captureType;
  std::optional<bool> classifyDocument;
  // Same fields as the elements of filter's extend list but a different type, so entries cannot be
  // moved between the two without converting them.
  std::optional<std::vector<DocumentCustomDocument>> customDocuments;
  std::optional<DocumentFilter> filter;
  std::optional<bool> hideCountrySelection;
  std::optional<DocumentNFCPolicy> nfcPolicy;
  std::optional<bool> uploadFallback;

  // Keys are literal strings here, so renaming a member leaves its key unchanged. A member without
  // a line here is not described as a field.
  static constexpr auto codingFields() {
    using C = DocumentModuleConfiguration;
    return std::tuple{
        platform::field("allowModuleFinishViaBackend", &C::allowModuleFinishViaBackend),
        platform::field("captureType", &C::captureType),
        platform::field("classifyDocument", &C::classifyDocument),
        platform::field("customDocuments", &C::customDocuments),
        platform::field("filter", &C::filter),
        platform::field("hideCountrySelection", &C::hideCountrySelection),
        platform::field("nfcPolicy", &C::nfcPolicy),
        platform::field("uploadFallback", &C::uploadFallback)};
  }
};

}  // namespace covenary
