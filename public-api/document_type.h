#pragma once

#include "platform/coding/raw_value.h"

namespace portica {

// The five standard document kinds. The case `drivingLicense` is spelled with
// an s; its raw value "driving_licence" with a c.
#define PORTICA_DOCUMENT_TYPE_CASES(X)              \
  X(drivingLicense, "driving_licence")              \
  X(nationalIdentityCard, "national_identity_card") \
  X(passport)                                       \
  X(passportCard, "passport_card")                  \
  X(residencePermit, "residence_permit")

enum class DocumentType { PORTICA_DOCUMENT_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(DocumentType, PORTICA_DOCUMENT_TYPE_CASES)

}  // namespace portica
