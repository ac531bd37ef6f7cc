/*
 * Opens one ICU collator per object and compares UTF-8 texts with it, falling back to plain byte
 * order whenever ICU reports a failure.
 */
#include "demo/collation.h"

#include <unicode/ucol.h>

#include <string>

namespace demo {

Collation::Collation(std::string_view language) {
  UErrorCode status = U_ZERO_ERROR;
  collator_ = ucol_open(std::string(language).c_str(), &status);
  // A language ICU does not know yields a warning, not a failure, so its collator is kept.
  if (U_FAILURE(status)) {
    if (collator_) ucol_close(collator_);
    collator_ = nullptr;
  }
}

Collation::~Collation() {
  if (collator_) ucol_close(collator_);
}

bool Collation::operator()(std::string_view a, std::string_view b) const {
  if (collator_) {
    UErrorCode status = U_ZERO_ERROR;
    const auto order = ucol_strcollUTF8(collator_, a.data(), static_cast<int32_t>(a.size()),
                                        b.data(), static_cast<int32_t>(b.size()), &status);
    if (U_SUCCESS(status)) return order == UCOL_LESS;
  }
  return a < b;
}

}  // namespace demo
