#pragma once
// Receives every media result a module produces.

#include "public-api/media_result.h"

namespace core {

class MediaCallbackHandling {
 public:
  virtual ~MediaCallbackHandling() = default;
  // On the caller's thread; never fails.
  virtual void handleMedia(const portica::MediaResult& media) = 0;
};

}  // namespace core
