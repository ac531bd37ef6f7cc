#include "platform/ui/image.h"

#include <cmath>
#include <map>
#include <mutex>

#include "platform/bundle/bundle.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/node.h"

namespace platform::ui {
namespace {

// Named images are decoded once per process.
std::shared_ptr<const Bitmap> loadNamed(const std::string& name) {
  static std::mutex mutex;
  static auto* cache = new std::map<std::string, std::shared_ptr<const Bitmap>>();
  std::lock_guard lock(mutex);
  if (auto it = cache->find(name); it != cache->end()) return it->second;
  std::shared_ptr<const Bitmap> bitmap;
  if (auto path = Bundle::main().pathForResource(name, "png")) {
    if (auto decoded = Bitmap::readPNG(*path)) bitmap = std::make_shared<const Bitmap>(*decoded);
  }
  cache->emplace(name, bitmap);
  return bitmap;
}

}  // namespace

Image Image::named(std::string name) {
  return Image(Kind::named, std::move(name));
}

Image Image::system(std::string name) {
  return Image(Kind::system, std::move(name));
}

Image Image::bitmap(Bitmap bitmap, double scale) {
  Image image(Kind::bitmap, "");
  image.bitmap_ = std::make_shared<const Bitmap>(std::move(bitmap));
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
      return loadNamed(name_);
    case Kind::bitmap:
      return bitmap_;
    case Kind::system:
      break;
  }
  return nullptr;
}

bool Image::operator==(const Image& other) const {
  return kind_ == other.kind_ && name_ == other.name_ && bitmap_ == other.bitmap_ &&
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
  return {pixels->pixelWidth() / image_.scale(), pixels->pixelHeight() / image_.scale()};
}

Size ImageViewImpl::sizeThatFits(Node& node, ProposedSize proposal,
                                 LayoutContext& /*context*/) const {
  const Size own = intrinsicSize(node);
  if (!image_.isResizable()) return own;
  auto offered = [](std::optional<double> length, double fallback) {
    return length && std::isfinite(*length) ? *length : fallback;
  };
  return {offered(proposal.width, own.width), offered(proposal.height, own.height)};
}

}  // namespace platform::ui
