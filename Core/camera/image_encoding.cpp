/*
 * Encodes images as JPEG under a byte limit and redraws them at other sizes. Both limited forms of
 * jpegData share one search loop and differ in the finishing step they give it: one re-encodes
 * with metadata, the other returns the bytes as found. The loop gets its smaller copies from
 * resizedFor, which like resizedToFit draws through one helper.
 */
#include "Core/camera/image_encoding.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/coding/coding_error.h"
#include "platform/coding/json_encoder.h"
#include "platform/media/image_destination.h"
#include "platform/media/image_renderer.h"

namespace core {
namespace {

using platform::Data;
using platform::UIImage;

constexpr double kShrinkFactor = 0.75;
constexpr double kSmallestSide = 10;

// The bytes the search settled on for a copy; nothing stops the search.
using Finish = std::function<std::optional<Data>(const UIImage& copy, Data bytes)>;

// Encodes the image at the quality, then smaller and smaller copies, until
// one fits and its finished bytes fit too.
std::optional<Data> searchJPEG(UIImage image, int maxByteSize, double quality,
                               const Finish& finish) {
  // Each round either returns or goes on with a copy at three quarters of the size, so the
  // smallest-side test is what ends a search in which nothing fits.
  while (true) {
    auto bytes = image.jpegData(quality);
    if (!bytes) return std::nullopt;
    // The signed and unsigned sizes are compared by value, so a negative limit is met by nothing
    // instead of turning into a huge one.
    if (std::cmp_less_equal(bytes->size(), maxByteSize)) {
      auto finished = finish(image, std::move(*bytes));
      if (!finished) return std::nullopt;
      // Finished bytes over the limit do not end the search; the code falls through to a smaller
      // copy.
      if (std::cmp_less_equal(finished->size(), maxByteSize)) return finished;
    }
    const platform::Size size = image.size();
    const platform::Size smaller{size.width * kShrinkFactor, size.height * kShrinkFactor};
    // Tests the next copy, not the current one: a 12-point side would become 9, so the search
    // stops there. The negated form also stops on a size that is not a number.
    if (!(smaller.width >= kSmallestSide && smaller.height >= kSmallestSide)) return std::nullopt;
    auto copy = resizedFor(image, smaller);
    if (!copy) return std::nullopt;
    image = std::move(*copy);
  }
}

std::optional<UIImage> drawn(const UIImage& image, platform::Size size,
                             platform::ImageRendererFormat format) {
  platform::ImageRenderer renderer(size, format);
  renderer.draw(image);
  auto result = renderer.image();
  // A renderer that produced no pixels leaves an image without a bitmap, which is reported as no
  // result.
  if (!result.cgImage()) return std::nullopt;
  return result;
}

}  // namespace

std::optional<Data> jpegData(const UIImage& image, int maxByteSize, double compressionQuality,
                             const std::map<std::string, std::string>& additionalMetadata,
                             const std::string& sdkVersion) {
  platform::ImageMetadata metadata;
  // Works on a copy, so the caller's map keeps its own "sdkVersion".
  auto pairs = additionalMetadata;
  pairs.insert_or_assign("sdkVersion", sdkVersion);
  try {
    metadata.setValue("exif:UserComment", platform::JSONEncoder().encodeToString(pairs));
  } catch (const platform::EncodingError&) {
    // Provenance is a courtesy: the photo goes without it.
  }
  // The receiver's orientation, also for a shrunk (upright) copy.
  metadata.setValue("tiff:Orientation",
                    std::to_string(static_cast<std::uint32_t>(
                        platform::cgImagePropertyOrientation(image.imageOrientation()))));
  // The search runs at quality 1.0 and compressionQuality only shapes the final bytes. With a
  // limit of 2 MB, an image of 3 MB at full quality is shrunk even if it would take 1 MB at the
  // requested quality.
  return searchJPEG(image, maxByteSize, 1.0, [&](const UIImage& copy, const Data&) {
    // Encoded again from the pixels that fitted: decoding the fitting bytes
    // first would only add a generation of loss.
    return platform::jpegRepresentation(*copy.cgImage(), compressionQuality, metadata);
  });
}

std::optional<Data> jpegData(const UIImage& image, int maxByteSize, double compressionQuality) {
  // The bytes come back unchanged, so the second size check in the search passes at once.
  return searchJPEG(image, maxByteSize, compressionQuality,
                    [](const UIImage&, Data bytes) { return std::optional(std::move(bytes)); });
}

std::optional<Data> jpegData(const UIImage& image, double compressionQuality, platform::Size size,
                             double scale) {
  platform::ImageRenderer renderer(size, {scale, false});
  renderer.draw(image);
  return renderer.jpegData(compressionQuality);
}

std::optional<UIImage> resizedFor(const UIImage& image, platform::Size size) {
  return drawn(image, size, platform::ImageRendererFormat::defaultFormat());
}

std::optional<UIImage> resizedToFit(const UIImage& image, platform::Size size) {
  const auto& bitmap = image.cgImage();
  if (!bitmap) return std::nullopt;
  double width = bitmap->width();
  double height = bitmap->height();
  // A quarter-turned bitmap is stored on its side, so the sides are swapped to those the viewer
  // sees.
  if (platform::isQuarterTurn(image.imageOrientation())) std::swap(width, height);
  const double longest = std::max(size.width, size.height);
  if (!(longest > 0)) return std::nullopt;
  // Only the target's longer side counts: a 4000 x 3000 image with a 1000 x 500 target gives 1000
  // x 750, which is taller than the target.
  const double shortSide = std::min(width, height) * (longest / std::max(width, height));
  const platform::Size output =
      height <= width ? platform::Size{longest, shortSide} : platform::Size{shortSide, longest};
  return drawn(image, output, {1, true});
}

std::optional<platform::ImageMetadata> getMetadata(const Data& data) {
  return platform::ImageMetadata::read(data.bytes);
}

}  // namespace core
