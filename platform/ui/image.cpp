/*
 * Makes image values, finds their pixels and measures them for layout. Named images go through a
 * cache shared by the whole process, while bitmaps carry their pixels and symbols have none. The
 * size in points comes from the plain copy or the bitmap's scale, so picking a sharper copy for
 * painting never changes the layout.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/bundle/bundle.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/node.h"

namespace platform::ui {
namespace {

// A named image's copies, by scale; index 0 is the one-pixel-a-point copy.
using NamedCopies = std::array<std::shared_ptr<const Bitmap>, 3>;

std::filesystem::path resourceFolder(const std::optional<Bundle>& bundle) {
  return bundle ? bundle->resourcePath() : Bundle::main().resourcePath();
}

// Named images are decoded once per process, each bundle's apart.
const NamedCopies& loadNamed(const std::optional<Bundle>& bundle, const std::string& name) {
  static std::mutex mutex;
  // Never freed, and entries are neither changed nor removed. A map's references survive later
  // insertions, so callers can use the returned one after the lock is released.
  static auto* cache = new std::map<std::pair<std::string, std::string>, NamedCopies>();
  const Bundle source = bundle ? *bundle : Bundle::main();
  std::lock_guard lock(mutex);
  // Keyed by folder, so giving the main bundle explicitly and giving none share one entry.
  auto key = std::make_pair(source.resourcePath().string(), name);
  if (auto it = cache->find(key); it != cache->end()) return it->second;
  NamedCopies copies;
  for (std::size_t index = 0; index < copies.size(); ++index) {
    // For "icon" the three tries are "icon", "icon@2x" and "icon@3x".
    const std::string file = index == 0 ? name : name + "@" + std::to_string(index + 1) + "x";
    if (auto path = source.pathForResource(file, "png")) {
      if (auto decoded = Bitmap::readPNG(*path)) {
        copies[index] = std::make_shared<const Bitmap>(std::move(*decoded));
      }
    }
  }
  // The plain copy gives the size: without it the image is missing.
  if (!copies[0]) copies = {};
  // A missing image is cached as well: a file added later is not found until the process starts
  // again.
  return cache->emplace(std::move(key), std::move(copies)).first->second;
}

}  // namespace

Image Image::named(std::string name, std::optional<Bundle> bundle) {
  return Image(Kind::named, std::move(name), std::move(bundle));
}

Image Image::system(std::string name) {
  return Image(Kind::system, std::move(name));
}

Image Image::bitmap(Bitmap bitmap, double scale) {
  Image image(Kind::bitmap, "");
  image.bitmap_ = std::make_shared<const Bitmap>(std::move(bitmap));
  // The size in points is divided by this scale, so zero, negative and non-finite values become 1.
  image.scale_ = std::isfinite(scale) && scale > 0 ? scale : 1;
  return image;
}

std::optional<Image> Image::bgra(int width, int height, std::size_t bytesPerRow,
                                 std::span<const std::uint8_t> bytes, double scale) {
  auto pixels = Bitmap::fromPixels(width, height, bytesPerRow, bytes, Bitmap::PixelOrder::bgra);
  if (!pixels) return std::nullopt;
  return bitmap(std::move(*pixels), scale);
}

Image Image::renderingMode(TemplateRenderingMode mode) const {
  Image copy = *this;
  copy.mode_ = mode;
  return copy;
}

Image Image::resizable() const {
  Image copy = *this;
  copy.resizable_ = true;
  return copy;
}

Image::operator View() const {
  return View(std::make_shared<const ImageViewImpl>(*this));
}

std::shared_ptr<const Bitmap> Image::pixels() const {
  switch (kind_) {
    case Kind::named:
      return loadNamed(bundle(), name())[0];
    case Kind::bitmap:
      return bitmap_;
    case Kind::system:
      break;
  }
  return nullptr;
}

std::shared_ptr<const Bitmap> Image::pixels(double displayScale) const {
  if (kind_ != Kind::named) return pixels();
  const auto& copies = loadNamed(bundle(), name());
  const double wanted = std::isfinite(displayScale) ? std::ceil(displayScale) : 1;
  // A display scale of 1.5 rounds up to 2 and starts at index 1: the @2x copy, then @3x, then the
  // plain one. NaN was replaced above because clamp would let it through to the integer
  // conversion.
  const auto first = static_cast<std::size_t>(std::clamp(wanted, 1.0, 3.0)) - 1;
  for (std::size_t index = first; index < copies.size(); ++index) {
    if (copies[index]) return copies[index];
  }
  // The test comes before the decrement, so the unsigned index stops at 0 without wrapping into
  // the loop body.
  for (std::size_t index = first; index-- > 0;) {
    if (copies[index]) return copies[index];
  }
  return nullptr;
}

bool Image::operator==(const Image& other) const {
  // Two named images are one when read from the same folder, whichever way
  // its bundle was given.
  if (kind_ == Kind::named && other.kind_ == Kind::named && (bundle() || other.bundle()) &&
      resourceFolder(bundle()) != resourceFolder(other.bundle())) {
    return false;
  }
  // Bitmaps compare by pointer: copies of one image are equal, but two made separately from
  // identical pixels are not.
  return kind_ == other.kind_ && name() == other.name() && bitmap_ == other.bitmap_ &&
         scale_ == other.scale_ && mode_ == other.mode_ && resizable_ == other.resizable_;
}

Size ImageViewImpl::intrinsicSize(const Node& node) const {
  if (image_.kind() == Image::Kind::system) {
    const auto& environment = node.environment();
    const double size =
        environment.get<FontKey>().textStyle(environment.get<DynamicTypeSizeKey>()).size;
    return {size, size};
  }
  auto pixels = image_.pixels();
  if (!pixels) return {};
  // A bitmap 120 pixels wide at scale 2 is 60 points wide; named images keep scale 1.
  return {pixels->pixelWidth() / image_.scale(), pixels->pixelHeight() / image_.scale()};
}

Size ImageViewImpl::sizeThatFits(Node& node, ProposedSize proposal,
                                 LayoutContext& /*context*/) const {
  const Size own = intrinsicSize(node);
  if (!image_.isResizable()) return own;
  // Each dimension falls back on its own, without keeping the proportions: a 40x30 image offered a
  // width of 100 and no height becomes 100x30. Infinity counts as no offer, while zero is taken as
  // it is.
  auto offered = [](std::optional<double> length, double fallback) {
    return length && std::isfinite(*length) ? *length : fallback;
  };
  return {offered(proposal.width, own.width), offered(proposal.height, own.height)};
}

}  // namespace platform::ui
