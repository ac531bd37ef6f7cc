/*
 * Describes a selectable document as plain records, each with a field list that ties its key names
 * to its members. Every case table is a macro expanded twice, once for the enumerators and once
 * for their raw values, so the two cannot drift apart. The combined record takes the wide
 * enumeration, the country and all-countries records take the one without the generic case, and
 * the generic record takes one holding that case alone. These are three unrelated types, so
 * carrying a document type from one record to another needs an explicit mapping.
 */
#pragma once
// Selectable documents of the document module: the combined selection record
// and the three single-form selections with their document type enumerations.

#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace covenary {

// The second argument is the text that travels when it differs from the case name: drivingLicence
// becomes driving_licence, while passport gives no text of its own. A new kind that may be chosen
// by country has to be added to the narrower table below as well.
#define COVENARY_DOCUMENT_TYPE_ENUM_CASES(X)        \
  X(drivingLicence, "driving_licence")              \
  X(genericDocument, "generic_document")            \
  X(nationalIdentityCard, "national_identity_card") \
  X(passport)                                       \
  X(passportCard, "passport_card")                  \
  X(residencePermit, "residence_permit")

enum class DocumentTypeEnum { COVENARY_DOCUMENT_TYPE_ENUM_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(DocumentTypeEnum, COVENARY_DOCUMENT_TYPE_ENUM_CASES)

// The non-generic document types: a generic document cannot be chosen by
// country.
#define COVENARY_DOCUMENT_TYPE_CASES(X)             \
  X(drivingLicence, "driving_licence")              \
  X(nationalIdentityCard, "national_identity_card") \
  X(passport)                                       \
  X(passportCard, "passport_card")                  \
  X(residencePermit, "residence_permit")

enum class DocumentType { COVENARY_DOCUMENT_TYPE_CASES(PLATFORM_ENUM_CASE) };
// Do not map to or from DocumentTypeEnum by position: nationalIdentityCard is the third case there
// and the second here.
PLATFORM_RAW_VALUES(DocumentType, COVENARY_DOCUMENT_TYPE_CASES)

#define COVENARY_DOCUMENT_TYPE_GENERIC_CASES(X) X(genericDocument, "generic_document")

enum class DocumentTypeGeneric { COVENARY_DOCUMENT_TYPE_GENERIC_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(DocumentTypeGeneric, COVENARY_DOCUMENT_TYPE_GENERIC_CASES)

// One record for all three forms; nothing checks which form the optional
// fields describe.
struct DocumentSelection {
  DocumentTypeEnum documentType;
  std::optional<std::string> issuingCountry;
  std::optional<bool> allCountries;
  std::optional<std::string> id;

  // A member takes part only through its entry here; one left out still compiles but has no key.
  static constexpr auto codingFields() {
    return std::tuple{platform::field("documentType", &DocumentSelection::documentType),
                      platform::field("issuingCountry", &DocumentSelection::issuingCountry),
                      platform::field("allCountries", &DocumentSelection::allCountries),
                      platform::field("id", &DocumentSelection::id)};
  }
};

struct DocumentCountrySelection {
  DocumentType documentType;
  std::string issuingCountry;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("documentType", &DocumentCountrySelection::documentType),
                      platform::field("issuingCountry", &DocumentCountrySelection::issuingCountry)};
  }
};

struct DocumentAllSelection {
  // Declared before the document type, unlike in DocumentSelection, so positional initialisation
  // reads {true, DocumentType::passport}. The value itself can also be false.
  bool allCountries;
  DocumentType documentType;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("allCountries", &DocumentAllSelection::allCountries),
                      platform::field("documentType", &DocumentAllSelection::documentType)};
  }
};

struct DocumentGenericSelection {
  DocumentTypeGeneric documentType;
  std::string id;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("documentType", &DocumentGenericSelection::documentType),
                      platform::field("id", &DocumentGenericSelection::id)};
  }
};

}  // namespace covenary
