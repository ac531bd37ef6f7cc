#pragma once
// Images as buffers for analysis (grey levels, floats, resampling, edges)
// and two cheap edits, cropping and mirroring. The buffer functions chain:
// vImageBuffer(image), then luminance, planar8toPlanarF, scale and
// laplacian, each giving a new buffer.

#include <memory>
#include <optional>

#include "platform/media/geometry.h"
#include "platform/media/pixel_buffer.h"
#include "platform/media/ui_image.h"
#include "platform/media/vimage_buffer.h"

namespace core {

// The image drawn upright into a new 32-bit ARGB pixel buffer of its size in
// points (so a scale-2 image is drawn at half its pixels); nothing for a
// size under one point or beyond the pixel limit.
std::shared_ptr<platform::PixelBuffer> buffer(const platform::UIImage& image);

// The bitmap's pixels as stored (not turned): four 8-bit channels, alpha
// first; nothing for an empty image.
std::optional<platform::vImage_Buffer> vImageBuffer(const platform::UIImage& image);

// Grey levels of four-channel pixels, BT.709 weights for alpha-first ones
// (the first channel counts for nothing).
std::optional<platform::vImage_Buffer> luminance(const platform::vImage_Buffer& buffer);

// 8-bit values to floats of the same value (0 to 0.0, 255 to 255.0).
std::optional<platform::vImage_Buffer> planar8toPlanarF(const platform::vImage_Buffer& buffer);

// Floats resampled to the size, cut to whole pixels; nothing for a size
// under one pixel or not finite.
std::optional<platform::vImage_Buffer> scale(const platform::vImage_Buffer& buffer,
                                             platform::Size size);

// Floats through the 3 x 3 Laplacian (4-neighbour) kernel, edges extended.
std::optional<platform::vImage_Buffer> laplacian(const platform::vImage_Buffer& buffer);

// The rectangle (pixels of the bitmap as stored) cut out at scale 1 with the
// image's orientation; nothing for a rectangle without a positive width and
// height or outside the bitmap.
std::optional<platform::UIImage> crop(const platform::UIImage& image, platform::Rect rect);

// The same pixels shown mirrored left to right: only the orientation
// changes. An empty image comes back as it is.
platform::UIImage mirroredHorizontally(const platform::UIImage& image);

}  // namespace core
