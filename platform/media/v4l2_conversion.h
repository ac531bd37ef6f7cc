#pragma once
// Pictures as V4L2 cameras deliver them, turned into BGRA pixel buffers:
// YUYV (4:2:2, BT.601 studio range) and Motion JPEG (each frame a JPEG,
// often without its Huffman tables, which the decoder then takes from the
// JPEG standard). Damaged input gives nothing, never a crash.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/media/pixel_buffer.h"

namespace platform {

// `bytesPerLine` is the driver's row length (at least width * 2). Nothing
// when the size is not positive, the width is odd or the buffer is short.
std::shared_ptr<PixelBuffer> convertYUYVToBGRA(const std::uint8_t* data, std::size_t size,
                                               int width, int height, std::size_t bytesPerLine);

// Nothing when the bytes do not decode, or decode to another size than the
// one expected (the camera's format).
std::shared_ptr<PixelBuffer> convertMJPEGToBGRA(const std::uint8_t* data, std::size_t size,
                                                int expectedWidth, int expectedHeight);

}  // namespace platform
