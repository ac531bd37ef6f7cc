#pragma once
// Pixel functions over image buffers: each makes a new buffer and leaves
// its source alone. A source whose rows are too short for its width in the
// function's pixels gives nothing, as does a result that cannot be made.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/media/cg_image.h"
#include "platform/media/vimage_buffer.h"

namespace platform {

// The bitmap's pixels as they are stored (alpha, red, green, blue;
// premultiplied), four bytes each.
std::optional<vImage_Buffer> vImageBufferFromCGImage(const CGImage& image);

// Four 8-bit channels to one: (m0 c0 + m1 c1 + m2 c2 + m3 c3 + postBias) /
// divisor for the channels in memory order, rounded to the nearest and
// clamped to 0 ... 255. A divisor that is not positive gives nothing.
std::optional<vImage_Buffer> matrixMultiplyARGB8888ToPlanar8(
    const vImage_Buffer& source, const std::array<std::int16_t, 4>& matrix, std::int32_t divisor,
    std::int32_t postBias);

// 8-bit to float: v becomes minFloat + v (maxFloat - minFloat) / 255.
std::optional<vImage_Buffer> convertPlanar8ToPlanarF(const vImage_Buffer& source, float maxFloat,
                                                     float minFloat);

// Floats resampled to width x height with a Lanczos filter of three lobes,
// widened when shrinking so that every source pixel counts; edges extended.
std::optional<vImage_Buffer> scalePlanarF(const vImage_Buffer& source, std::size_t width,
                                          std::size_t height);

// Floats convolved with a kernel of odd sides (row by row, centred on each
// pixel: out(x, y) = sum of k(i, j) in(x + j - w/2, y + i - h/2)), the
// pixels beyond the edges taken from the nearest edge.
std::optional<vImage_Buffer> convolvePlanarFEdgeExtend(const vImage_Buffer& source,
                                                       std::span<const float> kernel,
                                                       std::size_t kernelHeight,
                                                       std::size_t kernelWidth);

}  // namespace platform
