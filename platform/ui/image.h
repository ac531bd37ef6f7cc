#pragma once
// Images: a PNG resource of a bundle by name, one of our system symbols, or a
// bitmap. An image keeps its own size unless made resizable; a template
// image is painted in the foreground colour (only its alpha counts).
//
// A named image is "<name>.png" (one pixel a point, which gives its size in
// points) with optional sharper copies "<name>@2x.png" and "<name>@3x.png";
// a painter takes the copy that suits its scale. Without "<name>.png" the
// image is missing: it has no pixels and no size.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/bundle/bundle.h"
#include "platform/ui/render/bitmap.h"
#include "platform/ui/view.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {

enum class TemplateRenderingMode { original, template_ };

class Image {
 public:
  enum class Kind { named, system, bitmap };

  // "<name>.png" among the resources of `bundle`; without one, of the main
  // bundle (whose resources are the kit's).
  static Image named(std::string name, std::optional<Bundle> bundle = std::nullopt);
  // A system symbol we draw ourselves (system_symbols.h); it takes the size
  // of the font around it.
  static Image system(std::string name);
  // Pixels at `scale` pixels per point.
  static Image bitmap(Bitmap bitmap, double scale = 1);
  // A copy of raw BGRA pixels (rows `bytesPerRow` apart, colours
  // premultiplied by alpha) at `scale`; nullopt where Bitmap::fromPixels
  // refuses them.
  static std::optional<Image> bgra(int width, int height, std::size_t bytesPerRow,
                                   std::span<const std::uint8_t> bytes, double scale = 1);

  Image renderingMode(TemplateRenderingMode mode) const;
  // Takes the size it is offered instead of its own.
  Image resizable() const;
  operator View() const;  // NOLINT: implicit on purpose

  Kind kind() const { return kind_; }
  const std::string& name() const { return source().name; }
  TemplateRenderingMode mode() const { return mode_; }
  bool isResizable() const { return resizable_; }
  // The decoded pixels: named images are read on first use; nullptr for a
  // symbol or a resource that cannot be read. A named image's are its
  // one-pixel-a-point copy.
  std::shared_ptr<const Bitmap> pixels() const;
  // The pixels to paint at `displayScale` pixels a point: of a named image
  // the copy of the smallest scale at least as sharp (the sharpest there is
  // when none is), else pixels(). Same size in points whichever it is.
  std::shared_ptr<const Bitmap> pixels(double displayScale) const;
  // The bundle a named image is read from; none for the main bundle.
  const std::optional<Bundle>& bundle() const { return source().bundle; }
  double scale() const { return scale_; }

  // Images are equal when they show the same: kind, name and the resource
  // folder it is read from (bitmaps: the same pixels), rendering mode and
  // resizability.
  bool operator==(const Image& other) const;

 private:
  // Where a named image or a symbol comes from, shared by the copies: a list
  // of thousands of rows copies images without allocating.
  struct Source {
    std::string name;
    std::optional<Bundle> bundle;
  };

  Image(Kind kind, std::string name, std::optional<Bundle> bundle = std::nullopt)
      : kind_(kind),
        source_(std::make_shared<const Source>(Source{std::move(name), std::move(bundle)})) {}
  // A moved-from image reads as no name from no bundle.
  const Source& source() const {
    static const Source none;
    return source_ ? *source_ : none;
  }

  Kind kind_;
  std::shared_ptr<const Source> source_;
  std::shared_ptr<const Bitmap> bitmap_;
  double scale_ = 1;
  TemplateRenderingMode mode_ = TemplateRenderingMode::original;
  bool resizable_ = false;
};

class ImageViewImpl final : public ViewImpl {
 public:
  explicit ImageViewImpl(Image image) : image_(std::move(image)) {}
  std::string typeName() const override { return "Image"; }
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override;
  const Image& image() const { return image_; }
  // The image's own size in points (symbols: the font size around them).
  Size intrinsicSize(const Node& node) const;

 private:
  Image image_;
};

}  // namespace platform::ui
