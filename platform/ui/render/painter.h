#pragma once
// Paints shapes, text, bitmaps and symbols onto an image of W x H points at
// a scale (pixels per point), cleared to transparent. Coordinates are points
// with y growing downwards. Colours are un-premultiplied; the painter
// composites them with source-over. Text goes through the same Pango set-up
// as `PangoTextMeasurer`, so it fills the frames the layout measured.
//
// Painters are not thread-safe; like all text work, paint on one thread
// (the main thread).
//
// Doubtful input draws nothing rather than failing: a path with a
// coordinate that is not finite, a stroke width that is not positive, a
// frame that is not finite or empty. Colour channels are clamped to 0 ... 1
// (NaN as 0).

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/render/bitmap.h"
#include "platform/ui/render/path.h"
#include "platform/ui/render/pixel.h"
#include "platform/ui/render/stroke_style.h"
#include "platform/ui/text/text_style.h"

namespace platform::ui {

// The part of a path that is drawn, as fractions of its length: a partial
// stroke. Clamped to 0 ... 1; nothing is drawn when `from` >= `to`.
struct Trim {
  double from = 0;
  double to = 1;

  bool operator==(const Trim&) const = default;
};

enum class ImageScaling {
  // Fills the frame, whatever the bitmap's proportions.
  stretch,
  // As large as fits in the frame with the bitmap's proportions, centred.
  aspectFit,
};

class Painter {
 public:
  // A size that is not finite or negative counts as 0, a scale that is not
  // finite and positive as 1; an image is at most 32767 pixels a side.
  Painter(double width, double height, double scale = 1);
  ~Painter();
  // A moved-from painter may only be assigned to or destroyed.
  Painter(Painter&&) noexcept;
  Painter& operator=(Painter&&) noexcept;

  double width() const;
  double height() const;
  double scale() const;
  int pixelWidth() const;
  int pixelHeight() const;

  void fill(const Path& path, const Color& color, Trim trim = {});
  void stroke(const Path& path, const StrokeStyle& style, const Color& color, Trim trim = {});

  // `text` set in `style` from the top of `frame`, wrapped to its width and
  // aligned within it as `style.alignment` says; lines past
  // `style.lineLimit` are not drawn. Not clipped to the frame. Spans (in
  // bytes of valid UTF-8, within the text) change the colour or underline
  // their bytes.
  void drawText(std::string_view text, const TextStyle& style, const Rect& frame,
                const Color& color, const std::vector<TextSpanStyle>& spans = {});

  void drawBitmap(const Bitmap& bitmap, const Rect& frame,
                  ImageScaling scaling = ImageScaling::stretch);
  // A template image: only the bitmap's alpha counts, painted in `tint`.
  void drawTemplateBitmap(const Bitmap& bitmap, const Rect& frame, const Color& tint,
                          ImageScaling scaling = ImageScaling::stretch);

  // Draws the system symbol `name` (see system_symbols.h) in `color`; false,
  // drawing nothing, for a name we do not draw.
  bool drawSymbol(std::string_view name, const Rect& frame, const Color& color);

  // The state (transform and clip) is kept on a stack: `save` pushes it,
  // `restore` pops it. Clip by a shape with save(); clip(shape); ...
  // restore().
  void save();
  void restore();
  // Intersects the clip with `path`'s inside.
  void clip(const Path& path);
  void translate(double dx, double dy);
  // Turns by `radians` about the current origin, clockwise on screen.
  void rotate(double radians);

  // What is drawn between these two is composited at `opacity` (clamped to
  // 0 ... 1; NaN as 1) as one layer. A group also saves and restores the
  // state. Pushes and pops must pair up in order: a `restore` while a group
  // is the last opened, or an `endOpacityGroup` while a saved state is, is
  // ignored, and so is a pop with nothing open.
  void beginOpacityGroup(double opacity);
  void endOpacityGroup();

  // Makes the inside of `path` transparent, within the clip: a hole a host
  // fills from below with what it shows itself.
  void clear(const Path& path);
  // Where `rect` (in the current coordinates) lies on the image, in points
  // from its top-left corner, and the part of it the clip leaves (by the
  // clip's bounding box; empty when nothing is left). nullopt when what is
  // drawn there does not land on the image as it is: the transform turns
  // it, or an opacity group is open.
  struct Placement {
    Rect rect;
    Rect visible;
  };
  std::optional<Placement> placement(const Rect& rect) const;

  // The pixel at device pixel (x, y); transparent outside the image. Open
  // opacity groups are not in it until they end.
  Pixel pixel(int x, int y) const;
  // The image for a host that shows it; valid until the next paint.
  PixelRows pixelRows() const;
  // Throws std::runtime_error naming the file and the cause when the image
  // cannot be written.
  void writePNG(const std::filesystem::path& file) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
