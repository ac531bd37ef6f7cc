/*
 * Pixel operations that each read a source and return a new buffer, or nothing when the arguments
 * or sizes do not fit. Together they can take an image to one weighted 8-bit channel, then to
 * floats, and from there through Lanczos scaling or convolution. Sources stay untouched, and the
 * only state that outlives a call is a small cache of scaling filters for each thread.
 */
#include "platform/media/vimage_operations.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// Guards the typed row access, which checks nothing itself. It compares room, not pixel type: 100
// one-byte pixels have rows of 112 bytes, which hold only 28 four-byte pixels and are refused.
// Dividing avoids overflow in width * bytesPerPixel.
bool rowsHold(const vImage_Buffer& buffer, std::size_t bytesPerPixel) {
  return buffer.rowBytes() / bytesPerPixel >= buffer.width();
}

// The Lanczos kernel of three lobes.
double lanczos3(double x) {
  x = std::abs(x);
  // The formula would be 0 / 0 at the centre, where its limit is 1.
  if (x < 1e-9) return 1;
  if (x >= 3) return 0;
  const double pi = std::numbers::pi;
  return 3 * std::sin(pi * x) * std::sin(pi * x / 3) / (pi * pi * x * x);
}

// For each output position: the first source position it reads and the
// weights of the `count` positions from there. Positions beyond the source
// fold onto its edge.
struct Filter {
  // The same for all outputs, and first[i] + count never exceeds the source size, so the scaling
  // loops can read without bounds checks.
  std::size_t count = 0;
  std::vector<std::size_t> first;
  std::vector<float> weights;  // count per output position
};

Filter filterFor(std::size_t sourceSize, std::size_t outputSize) {
  // Source pixels per output pixel. When shrinking, the kernel is widened by this factor so that
  // every source pixel contributes; when enlarging, it keeps its three lobes. From 1920 to 640 the
  // scale is 3, the support 9 and the count 19; from 100 to 200 the support stays 3 and the count
  // is 7.
  const double scale = static_cast<double>(sourceSize) / static_cast<double>(outputSize);
  const double widen = std::max(scale, 1.0);
  const double support = 3 * widen;
  Filter filter;
  filter.count = std::min(sourceSize, static_cast<std::size_t>(std::ceil(2 * support)) + 1);
  filter.first.resize(outputSize);
  filter.weights.assign(outputSize * filter.count, 0);
  const auto last = static_cast<std::ptrdiff_t>(sourceSize) - 1;
  for (std::size_t i = 0; i < outputSize; ++i) {
    // Pixel centres lie at half positions: at scale 3, output 0 is centred on 1.5, the middle of
    // source pixels 0 to 2.
    const double centre = (static_cast<double>(i) + 0.5) * scale;
    const auto left = static_cast<std::ptrdiff_t>(std::floor(centre - support));
    const auto first =
        std::clamp<std::ptrdiff_t>(left, 0, static_cast<std::ptrdiff_t>(sourceSize - filter.count));
    filter.first[i] = static_cast<std::size_t>(first);
    float* weights = &filter.weights[i * filter.count];
    double sum = 0;
    for (auto k = left; k <= static_cast<std::ptrdiff_t>(std::ceil(centre + support)); ++k) {
      const double weight = lanczos3((static_cast<double>(k) + 0.5 - centre) / widen);
      if (weight == 0) continue;
      const auto at = std::clamp<std::ptrdiff_t>(k, 0, last) - first;
      // An index outside the window would write into another output's weights.
      if (at < 0 || at >= static_cast<std::ptrdiff_t>(filter.count)) continue;
      // Added, not assigned, because several positions beyond an edge fold onto the same pixel.
      weights[at] += static_cast<float>(weight);
      sum += weight;
    }
    // Making the weights add up to 1 keeps a flat area at its value, whatever the sampling of the
    // kernel or the folding at the edges.
    if (sum != 0) {
      for (std::size_t t = 0; t < filter.count; ++t) weights[t] /= static_cast<float>(sum);
    }
  }
  return filter;
}

#if defined(__SSE2__)
// The power-of-two case four pixels at a time, with the same integer
// arithmetic: the channels widened to 16 bits, multiplied and summed in
// pairs into 32 bits, shifted, then clamped to 0 ... 255 by the two
// saturating packs. Returns how many pixels it did.
std::size_t weighFourPixelsAtATime(const std::uint8_t* in, std::uint8_t* out, std::size_t width,
                                   const std::array<std::int16_t, 4>& matrix, std::int32_t bias,
                                   int shift) {
  const __m128i weights = _mm_setr_epi16(matrix[0], matrix[1], matrix[2], matrix[3], matrix[0],
                                         matrix[1], matrix[2], matrix[3]);
  const __m128i zero = _mm_setzero_si128();
  const __m128i biases = _mm_set1_epi32(bias);
  const __m128i count = _mm_cvtsi32_si128(shift);
  std::size_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4 * x));
    // Per pixel: its first two channels' products summed, then its last two.
    const __m128i first = _mm_madd_epi16(_mm_unpacklo_epi8(pixels, zero), weights);
    const __m128i second = _mm_madd_epi16(_mm_unpackhi_epi8(pixels, zero), weights);
    // Each register now holds two pixels as pairs of partial sums. The shuffles collect the even
    // lanes into one register and the odd lanes into the other, pixels in order, so that one
    // addition completes all four sums.
    const __m128 a = _mm_castsi128_ps(first), b = _mm_castsi128_ps(second);
    const __m128i halves = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i otherHalves = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m128i sums =
        _mm_sra_epi32(_mm_add_epi32(_mm_add_epi32(halves, otherHalves), biases), count);
    // Only the low four bytes matter, as sums is packed with itself. Saturating to 16 bits first
    // does not change the final clamp, since a value beyond that range is beyond 0 ... 255 on the
    // same side.
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(sums, sums), zero);
    const std::int32_t four = _mm_cvtsi128_si32(bytes);
    std::memcpy(out + x, &four, sizeof four);
  }
  return x;
}
#endif

// The filters of the last sizes this thread scaled between: a camera's
// frames come at one size and are scaled to one size, and the weights cost
// a frame about as much as a tenth of the scaling itself.
const Filter& cachedFilterFor(std::size_t sourceSize, std::size_t outputSize) {
  struct Entry {
    std::size_t sourceSize;
    std::size_t outputSize;
    Filter filter;
  };
  // A scaling looks up two filters, one per direction, so this holds two different scalings.
  constexpr std::size_t kKept = 4;
  // One cache per thread needs no lock. A returned reference is good only until the next miss on
  // the same thread, which may erase or move entries.
  thread_local std::vector<Entry> cache;
  for (const auto& entry : cache) {
    if (entry.sourceSize == sourceSize && entry.outputSize == outputSize) return entry.filter;
  }
  // The entry added first goes, however recently it was used.
  if (cache.size() == kKept) cache.erase(cache.begin());
  cache.push_back({sourceSize, outputSize, filterFor(sourceSize, outputSize)});
  return cache.back().filter;
}

}  // namespace

std::optional<vImage_Buffer> vImageBufferFromCGImage(const CGImage& image) {
  auto buffer = vImage_Buffer::makeForOverwrite(static_cast<std::size_t>(image.width()),
                                                static_cast<std::size_t>(image.height()),
                                                CGImage::bytesPerPixel);
  if (!buffer) return std::nullopt;
  // Copied row by row because the buffer pads its rows; each copy has to cover the full width, as
  // the pixels start out unset.
  for (int y = 0; y < image.height(); ++y) {
    const auto row = image.row(y);
    std::memcpy(buffer->row<std::uint8_t>(static_cast<std::size_t>(y)), row.data(), row.size());
  }
  return buffer;
}

std::optional<vImage_Buffer> matrixMultiplyARGB8888ToPlanar8(
    const vImage_Buffer& source, const std::array<std::int16_t, 4>& matrix, std::int32_t divisor,
    std::int32_t postBias) {
  if (divisor <= 0 || !rowsHold(source, 4)) return std::nullopt;
  auto result = vImage_Buffer::makeForOverwrite(source.width(), source.height(), 1);
  if (!result) return std::nullopt;
  const std::int32_t m0 = matrix[0], m1 = matrix[1], m2 = matrix[2], m3 = matrix[3];
  // Half the divisor makes the division round to nearest. With weights 29, 150, 77, 0 and divisor
  // 256, a pixel 10, 20, 30 sums to 5600, and 5728 >> 8 gives 22 for 21.875. The post-bias is
  // added before dividing, so it is on the scale of the sums.
  const std::int32_t bias = postBias + divisor / 2;
  // A divisor that is a power of two divides by a shift, which vectorises.
  const bool powerOfTwo = (divisor & (divisor - 1)) == 0;
  const int shift = std::countr_zero(static_cast<std::uint32_t>(divisor));
  for (std::size_t y = 0; y < source.height(); ++y) {
    const std::uint8_t* in = source.row<std::uint8_t>(y);
    std::uint8_t* out = result->row<std::uint8_t>(y);
    const std::size_t width = source.width();
    if (powerOfTwo) {
      std::size_t x = 0;
#if defined(__SSE2__)
      x = weighFourPixelsAtATime(in, out, width, matrix, bias, shift);
#endif
      // Finishes what the vector loop left, 2 pixels of a width of 10, or does the whole row
      // without SSE2.
      for (; x < width; ++x) {
        const std::uint8_t* p = in + 4 * x;
        const std::int32_t sum = m0 * p[0] + m1 * p[1] + m2 * p[2] + m3 * p[3] + bias;
        out[x] = static_cast<std::uint8_t>(std::clamp(sum >> shift, 0, 255));
      }
    } else {
      for (std::size_t x = 0; x < width; ++x) {
        const std::uint8_t* p = in + 4 * x;
        const std::int32_t sum = m0 * p[0] + m1 * p[1] + m2 * p[2] + m3 * p[3] + bias;
        // Division truncates towards zero where the shift rounds down, but they differ only for
        // negative sums, which both end as 0.
        out[x] = static_cast<std::uint8_t>(std::clamp(sum / divisor, 0, 255));
      }
    }
  }
  return result;
}

std::optional<vImage_Buffer> convertPlanar8ToPlanarF(const vImage_Buffer& source, float maxFloat,
                                                     float minFloat) {
  if (!rowsHold(source, 1)) return std::nullopt;
  auto result = vImage_Buffer::makeForOverwrite(source.width(), source.height(), sizeof(float));
  if (!result) return std::nullopt;
  // One value per byte: a table does the arithmetic once.
  float table[256];
  // Byte 0 maps to minFloat and 255 to maxFloat: for a range of -1 to 1, byte 51 gives -1 + 51 * 2
  // / 255 = -0.6.
  for (int v = 0; v < 256; ++v)
    table[v] = minFloat + static_cast<float>(v) * (maxFloat - minFloat) / 255.0f;
  for (std::size_t y = 0; y < source.height(); ++y) {
    const std::uint8_t* in = source.row<std::uint8_t>(y);
    float* out = result->row<float>(y);
    for (std::size_t x = 0; x < source.width(); ++x) out[x] = table[in[x]];
  }
  return result;
}

std::optional<vImage_Buffer> scalePlanarF(const vImage_Buffer& source, std::size_t width,
                                          std::size_t height) {
  if (!rowsHold(source, sizeof(float))) return std::nullopt;
  // This also refuses an output side of 0 before the filters divide by it.
  auto result = vImage_Buffer::makeForOverwrite(width, height, sizeof(float));
  if (!result) return std::nullopt;
  // Rows first, across the full width, where the inner loop runs along a
  // row; then along each output row.
  // Copied: the second lookup may push the first out of the cache.
  const Filter vertical = cachedFilterFor(source.height(), height);
  // No lookup follows in this call, so the reference stays good through the loops.
  const Filter& horizontal = cachedFilterFor(source.width(), width);
  // One output row at source width: the vertical pass gathers it, then the horizontal pass reads
  // it.
  std::vector<float> rows(source.width());
  for (std::size_t y = 0; y < height; ++y) {
    std::fill(rows.begin(), rows.end(), 0.0f);
    const float* weights = &vertical.weights[y * vertical.count];
    for (std::size_t t = 0; t < vertical.count; ++t) {
      const float weight = weights[t];
      if (weight == 0) continue;
      const float* in = source.row<float>(vertical.first[y] + t);
      for (std::size_t x = 0; x < rows.size(); ++x) rows[x] += weight * in[x];
    }
    float* out = result->row<float>(y);
    for (std::size_t x = 0; x < width; ++x) {
      const float* in = rows.data() + horizontal.first[x];
      const float* w = &horizontal.weights[x * horizontal.count];
      float sum = 0;
      for (std::size_t t = 0; t < horizontal.count; ++t) sum += w[t] * in[t];
      // Not clamped: the kernel has negative lobes, so a sharp edge can give values slightly
      // outside the source's range.
      out[x] = sum;
    }
  }
  return result;
}

std::optional<vImage_Buffer> convolvePlanarFEdgeExtend(const vImage_Buffer& source,
                                                       std::span<const float> kernel,
                                                       std::size_t kernelHeight,
                                                       std::size_t kernelWidth) {
  // Odd sides give the kernel a centre pixel; a side of 0 counts as even and is refused too.
  if (kernelHeight % 2 == 0 || kernelWidth % 2 == 0 ||
      kernel.size() != kernelHeight * kernelWidth || !rowsHold(source, sizeof(float))) {
    return std::nullopt;
  }
  // Cleared memory is needed here, since every kernel element adds its share to the output.
  auto result = vImage_Buffer::make(source.width(), source.height(), sizeof(float));
  if (!result) return std::nullopt;
  const auto width = static_cast<std::ptrdiff_t>(source.width());
  const auto height = static_cast<std::ptrdiff_t>(source.height());
  const auto halfHeight = static_cast<std::ptrdiff_t>(kernelHeight / 2);
  const auto halfWidth = static_cast<std::ptrdiff_t>(kernelWidth / 2);
  for (std::ptrdiff_t y = 0; y < height; ++y) {
    float* out = result->row<float>(static_cast<std::size_t>(y));
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(kernelHeight); ++i) {
      // Rows above or below the picture are read as the nearest one: with three kernel rows, y = 0
      // reads rows 0, 0 and 1. The kernel is applied as given, neither flipped nor normalised.
      const float* in = source.row<float>(
          static_cast<std::size_t>(std::clamp(y + i - halfHeight, std::ptrdiff_t{0}, height - 1)));
      for (std::ptrdiff_t j = 0; j < static_cast<std::ptrdiff_t>(kernelWidth); ++j) {
        const float k =
            kernel[static_cast<std::size_t>(i) * kernelWidth + static_cast<std::size_t>(j)];
        if (k == 0) continue;
        const std::ptrdiff_t offset = j - halfWidth;
        // Inside, every pixel reads its neighbour; at the edges the nearest
        // edge pixel stands in.
        const std::ptrdiff_t begin = std::clamp(-offset, std::ptrdiff_t{0}, width);
        // For width 10 and offset -2, begin is 2 and end 10, so x = 0 and 1 take in[0]; for offset
        // 2 they are 0 and 8, so x = 8 and 9 take in[9]. Limiting end to begin keeps the three
        // runs disjoint when the kernel is wider than the row.
        const std::ptrdiff_t end = std::clamp(width - offset, begin, width);
        for (std::ptrdiff_t x = 0; x < begin; ++x) out[x] += k * in[0];
        for (std::ptrdiff_t x = begin; x < end; ++x) out[x] += k * in[x + offset];
        for (std::ptrdiff_t x = end; x < width; ++x) out[x] += k * in[width - 1];
      }
    }
  }
  return result;
}

}  // namespace platform
