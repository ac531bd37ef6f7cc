#pragma once
// Which output a sample buffer came from; log texts print the case name.

#include "platform/coding/raw_value.h"

namespace core {

#define CORE_MEDIA_TYPE_CASES(X) \
  X(video)                       \
  X(audio)

enum class MediaType { CORE_MEDIA_TYPE_CASES(PLATFORM_ENUM_CASE) };

PLATFORM_RAW_VALUES(MediaType, CORE_MEDIA_TYPE_CASES)

}  // namespace core
