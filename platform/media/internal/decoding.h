#pragma once
// What an image decoder made of bytes: a bitmap, or why there is none.

#include <memory>

#include "platform/media/cg_image.h"

namespace platform::internal {

struct Decoding {
  enum class Outcome {
    decoded,
    // No header the decoder reads.
    unreadable,
    // The refusals below come before any memory for the pixels is taken.
    tooManyPixels,
    // The header claims more pixels than the bytes that follow could encode.
    moreThanTheDataHolds,
    // A progressive JPEG of more scans than encoders write.
    tooManyScans,
    // The decoder stopped: corrupt, cut short, colours it cannot turn into RGB.
    failed,
  };

  Outcome outcome = Outcome::unreadable;
  // Set when decoded.
  std::shared_ptr<const CGImage> bitmap = nullptr;
};

}  // namespace platform::internal
