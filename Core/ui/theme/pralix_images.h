#pragma once
// The names of the maker's logos among the kit's images.

#include "platform/coding/raw_value.h"

namespace core {

#define CORE_PRALIX_IMAGES_CASES(X)                        \
  X(pralixLogoGrey, "pralix-logo-grey")                    \
  X(pralixLogoWhite, "pralix-logo-white")                  \
  X(pralixMarketingLogoGrey, "pralix-marketing-logo-grey") \
  X(pralixMarketingLogoWhite, "pralix-marketing-logo-white")
enum class PralixImages { CORE_PRALIX_IMAGES_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(PralixImages, CORE_PRALIX_IMAGES_CASES)

}  // namespace core
