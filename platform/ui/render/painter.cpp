/*
 * Draws paths, text, bitmaps and symbols into an ARGB32 Cairo image surface, taking coordinates in
 * points and scaling them to pixels. Shapes go through setPath() and trimPath() to become Cairo's
 * current path, then get a colour and are filled or stroked. Clip, transform and open opacity
 * groups live in the one Cairo context and carry over from call to call, so save() and
 * beginOpacityGroup() must be closed in reverse order. Non-finite input is replaced or skipped
 * before it reaches Cairo, whose context stops drawing for good once it is in an error state.
 */
#include "platform/ui/render/painter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/render/internal/cairo_image.h"
#include "platform/ui/render/system_symbols.h"
#include "platform/ui/text/internal/pango_text.h"
#include "platform/ui/text/internal/text_input.h"

namespace platform::ui {
namespace {

// The largest side of a Cairo image surface; the constructor caps its pixel counts here.
constexpr int kMaxPixels = 32767;

double finiteOr(double value, double fallback) {
  return std::isfinite(value) ? value : fallback;
}

void setColor(cairo_t* cr, const Color& color) {
  // NaN passes through std::clamp unchanged, so it has to be replaced first. A NaN alpha becomes 0
  // and draws nothing.
  auto channel = [](double value) { return std::clamp(finiteOr(value, 0), 0.0, 1.0); };
  // Cairo takes un-premultiplied channels and premultiplies them itself.
  cairo_set_source_rgba(cr, channel(color.red), channel(color.green), channel(color.blue),
                        channel(color.alpha));
}

// A span's colours and underline as Pango attributes over its bytes.
void addSpanAttributes(PangoAttrList* list, const TextSpanStyle& span) {
  const auto add = [&](PangoAttribute* attribute) {
    attribute->start_index = static_cast<guint>(span.start);
    attribute->end_index = static_cast<guint>(span.end);
    // The list takes ownership of the attribute, so it is not freed here.
    pango_attr_list_insert(list, attribute);
  };
  const auto channel = [](double value) {
    // Pango's channels run from 0 to 65535: 0.5 gives 32767.5 and rounds to 32768.
    return static_cast<guint16>(std::lround(std::clamp(finiteOr(value, 0), 0.0, 1.0) * 65535));
  };
  if (span.color) {
    add(pango_attr_foreground_new(channel(span.color->red), channel(span.color->green),
                                  channel(span.color->blue)));
    // Pango reads an alpha of 0 as unset and would draw the span in the text's own alpha. The
    // smallest value, 1, keeps a transparent span invisible.
    add(pango_attr_foreground_alpha_new(std::max<guint16>(channel(span.color->alpha), 1)));
  }
  if (span.underline) {
    add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    // The underline falls back to the span's colour; with neither set, Pango draws it in the
    // colour of the text. Alpha is not passed on, as the underline colour has only three channels.
    if (const auto& color = span.underlineColor ? span.underlineColor : span.color) {
      add(pango_attr_underline_color_new(channel(color->red), channel(color->green),
                                         channel(color->blue)));
    }
  }
}

bool isFinite(const Point& point) {
  return std::isfinite(point.x) && std::isfinite(point.y);
}

bool isDrawable(const Rect& frame) {
  return std::isfinite(frame.x) && std::isfinite(frame.y) && std::isfinite(frame.width) &&
         std::isfinite(frame.height) && frame.width > 0 && frame.height > 0;
}

// Makes `path` Cairo's current path; false (and no path) when a coordinate
// is not finite.
bool setPath(cairo_t* cr, const Path& path) {
  cairo_new_path(cr);
  // Checked in a pass of its own, so that a bad point late in the path does not leave its first
  // half behind to be drawn.
  for (const PathElement& element : path.elements()) {
    if (!std::all_of(element.points.begin(), element.points.end(), isFinite)) {
      cairo_new_path(cr);
      return false;
    }
  }
  for (const PathElement& element : path.elements()) {
    // The end point comes first and the control points follow, whereas Cairo takes the end point
    // last.
    const auto& p = element.points;
    switch (element.kind) {
      case PathElement::Kind::move:
        cairo_move_to(cr, p[0].x, p[0].y);
        break;
      case PathElement::Kind::line:
        cairo_line_to(cr, p[0].x, p[0].y);
        break;
      case PathElement::Kind::quadCurve: {
        double x0 = p[1].x;
        double y0 = p[1].y;
        // Without a current point the curve starts at its own control point, which is also where
        // cairo_curve_to() would start it. From (0, 0) with control (3, 6) to (6, 0), the cubic's
        // controls are (2, 4) and (4, 4).
        if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
        // The same curve as a cubic: controls two thirds of the way to the quadratic's.
        cairo_curve_to(cr, x0 + 2.0 / 3 * (p[1].x - x0), y0 + 2.0 / 3 * (p[1].y - y0),
                       p[0].x + 2.0 / 3 * (p[1].x - p[0].x), p[0].y + 2.0 / 3 * (p[1].y - p[0].y),
                       p[0].x, p[0].y);
        break;
      }
      case PathElement::Kind::curve:
        cairo_curve_to(cr, p[1].x, p[1].y, p[2].x, p[2].y, p[0].x, p[0].y);
        break;
      case PathElement::Kind::closeSubpath:
        cairo_close_path(cr);
        break;
    }
  }
  return true;
}

// Replaces the current path by its part from `from` to `to` of its length
// (fractions), measured along its flattened form. False when nothing is left.
bool trimPath(cairo_t* cr, Trim trim) {
  const double from = std::clamp(finiteOr(trim.from, 0), 0.0, 1.0);
  const double to = std::clamp(finiteOr(trim.to, 1), 0.0, 1.0);
  // The whole path is left as it is, so it keeps its true curves and the joins where subpaths
  // close. The trimmed form below loses both.
  if (from <= 0 && to >= 1) return true;
  // The range does not wrap round: 0.75 to 0.25 draws nothing.
  if (from >= to) return false;

  // Subpaths as polylines; a closed one ends back at its start.
  std::vector<std::vector<Point>> lines;
  cairo_path_t* flat = cairo_copy_path_flat(cr);
  // Each element is a header followed by its points, and header.length counts both, so it is the
  // step to the next element. Point data starts at index 1, and a close element has none.
  for (int at = 0; at < flat->num_data; at += flat->data[at].header.length) {
    const cairo_path_data_t* data = &flat->data[at];
    const Point point = data->header.length > 1 ? Point{data[1].point.x, data[1].point.y} : Point{};
    switch (data->header.type) {
      case CAIRO_PATH_MOVE_TO:
        lines.push_back({point});
        break;
      case CAIRO_PATH_LINE_TO:
        if (lines.empty()) lines.emplace_back();
        lines.back().push_back(point);
        break;
      case CAIRO_PATH_CLOSE_PATH:
        // The closing edge becomes an ordinary segment, so that it counts towards the length and
        // can be trimmed like the others.
        if (!lines.empty() && !lines.back().empty()) lines.back().push_back(lines.back().front());
        break;
      case CAIRO_PATH_CURVE_TO:  // never in a flattened path
        break;
    }
  }
  cairo_path_destroy(flat);

  double total = 0;
  for (const auto& line : lines) {
    for (std::size_t i = 1; i < line.size(); ++i) {
      total += std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    }
  }
  cairo_new_path(cr);
  // A path of lone points has no length to take a fraction of, and nothing is drawn for it.
  if (total <= 0) return false;

  const double start = from * total;
  const double end = to * total;
  // Distance covered so far over all subpaths together, so the fractions apply to the path as a
  // whole and not to each subpath. On a 10 by 10 square, 0.25 to 0.75 is 10 to 30 of 40: the first
  // and last sides get lo equal to hi and are left out, the middle two are drawn.
  double walked = 0;
  for (const auto& line : lines) {
    bool drawing = false;
    for (std::size_t i = 1; i < line.size(); ++i) {
      const Point a = line[i - 1];
      const Point b = line[i];
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      const double lo = std::max(start, walked);
      const double hi = std::min(end, walked + length);
      // Zero-length segments must be skipped, since along() divides by the length.
      if (length > 0 && lo < hi) {
        auto along = [&](double distance) {
          const double t = (distance - walked) / length;
          return Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        };
        const Point first = along(lo);
        // Only the first piece drawn in a subpath needs a move. Later pieces go on from where the
        // last one ended, so corners between them keep their joins.
        if (!drawing) cairo_move_to(cr, first.x, first.y);
        const Point last = along(hi);
        cairo_line_to(cr, last.x, last.y);
        drawing = true;
      }
      walked += length;
    }
  }
  return true;
}

cairo_line_cap_t cairoCap(LineCap cap) {
  switch (cap) {
    case LineCap::butt:
      return CAIRO_LINE_CAP_BUTT;
    case LineCap::round:
      return CAIRO_LINE_CAP_ROUND;
    case LineCap::square:
      return CAIRO_LINE_CAP_SQUARE;
  }
  // Reached only by a value outside the enumerators.
  return CAIRO_LINE_CAP_BUTT;
}

cairo_line_join_t cairoJoin(LineJoin join) {
  switch (join) {
    case LineJoin::miter:
      return CAIRO_LINE_JOIN_MITER;
    case LineJoin::round:
      return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::bevel:
      return CAIRO_LINE_JOIN_BEVEL;
  }
  return CAIRO_LINE_JOIN_MITER;
}

// A pattern Cairo would refuse (and so stop drawing altogether) is dropped.
bool isUsableDash(const std::vector<double>& dash) {
  const bool valid = std::all_of(
      dash.begin(), dash.end(), [](double length) { return std::isfinite(length) && length >= 0; });
  // An empty pattern fails here too, and stroke() then draws a solid line.
  return valid && std::any_of(dash.begin(), dash.end(), [](double length) { return length > 0; });
}

}  // namespace

// The surface, the context that draws on it and the stack of open layers. The destructor releases
// the context before the surface.
struct Painter::Impl {
  enum class Layer { state, group };

  double width = 0;
  double height = 0;
  double scale = 1;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  internal::GObjectPtr<PangoContext> text = internal::newContext();
  // What save() and beginOpacityGroup() opened, with each group's opacity.
  std::vector<std::pair<Layer, double>> open;

  ~Impl() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }

  void drawBitmap(const Bitmap& bitmap, const Rect& frame, ImageScaling scaling,
                  const Color* tint) {
    const int pixelWidth = bitmap.pixelWidth();
    const int pixelHeight = bitmap.pixelHeight();
    // Also keeps the divisions by the pixel size below from being by zero.
    if (!isDrawable(frame) || pixelWidth == 0 || pixelHeight == 0) return;
    Rect target = frame;
    if (scaling == ImageScaling::aspectFit) {
      // The smaller ratio lets both sides fit. A 200 by 100 bitmap in a 100 by 100 frame gets
      // min(0.5, 1) = 0.5, so it is 100 by 50, centred 25 points down. Other scalings stretch each
      // axis on its own to fill the frame.
      const double fit = std::min(frame.width / pixelWidth, frame.height / pixelHeight);
      target.width = pixelWidth * fit;
      target.height = pixelHeight * fit;
      target.x = frame.midX() - target.width / 2;
      target.y = frame.midY() - target.height / 2;
    }
    cairo_save(cr);
    // From here one unit is one bitmap pixel, so the rectangle and the pattern are given in
    // pixels. The transform has to be set before the pattern is used, because Cairo fixes a source
    // to the transform in force at that moment.
    cairo_translate(cr, target.x, target.y);
    cairo_scale(cr, target.width / pixelWidth, target.height / pixelHeight);
    cairo_rectangle(cr, 0, 0, pixelWidth, pixelHeight);
    // The padded pattern has no edge of its own, so without a clip the paint would spread beyond
    // the image.
    cairo_clip(cr);
    cairo_pattern_t* image = cairo_pattern_create_for_surface(bitmap.impl_->surface);
    // Edge pixels stretch outwards instead of fading into transparency.
    cairo_pattern_set_extend(image, CAIRO_EXTEND_PAD);
    if (tint != nullptr) {
      setColor(cr, *tint);
      // The mask uses the image's alpha only and its colours are ignored. An opaque bitmap
      // therefore comes out as a plain rectangle of the tint.
      cairo_mask(cr, image);
    } else {
      cairo_set_source(cr, image);
      cairo_paint(cr);
    }
    cairo_pattern_destroy(image);
    cairo_restore(cr);
  }
};

Painter::Painter(double width, double height, double scale) : impl_(std::make_unique<Impl>()) {
  // A negative or non-finite size becomes 0, and a scale that is not positive and finite becomes
  // 1. width() and height() report these values even when the pixel size below is capped.
  impl_->width = std::isfinite(width) ? std::max(width, 0.0) : 0;
  impl_->height = std::isfinite(height) ? std::max(height, 0.0) : 0;
  impl_->scale = std::isfinite(scale) && scale > 0 ? scale : 1;
  auto pixels = [&](double points) {
    // Rounded up so that a partly covered last pixel exists: 33.3 points at scale 1.5 are 49.95,
    // so 50 pixels. The cap is applied before the cast, since a double too large for an int cannot
    // be converted.
    return static_cast<int>(std::min(std::ceil(points * impl_->scale), double{kMaxPixels}));
  };
  impl_->surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(impl_->width), pixels(impl_->height));
  impl_->cr = cairo_create(impl_->surface);
  // The base transform from points to pixels; later translations and rotations are added on top of
  // it.
  cairo_scale(impl_->cr, impl_->scale, impl_->scale);
}

Painter::~Painter() = default;
Painter::Painter(Painter&&) noexcept = default;
Painter& Painter::operator=(Painter&&) noexcept = default;

double Painter::width() const {
  return impl_->width;
}

double Painter::height() const {
  return impl_->height;
}

double Painter::scale() const {
  return impl_->scale;
}

int Painter::pixelWidth() const {
  return cairo_image_surface_get_width(impl_->surface);
}

int Painter::pixelHeight() const {
  return cairo_image_surface_get_height(impl_->surface);
}

void Painter::fill(const Path& path, const Color& color, Trim trim) {
  cairo_t* cr = impl_->cr;
  if (!setPath(cr, path) || !trimPath(cr, trim)) return;
  setColor(cr, color);
  cairo_fill(cr);
}

void Painter::stroke(const Path& path, const StrokeStyle& style, const Color& color, Trim trim) {
  cairo_t* cr = impl_->cr;
  // Written as a negation so that NaN is turned away as well.
  if (!(style.lineWidth > 0) || !std::isfinite(style.lineWidth)) return;
  if (!setPath(cr, path) || !trimPath(cr, trim)) return;
  cairo_set_line_width(cr, style.lineWidth);
  cairo_set_line_cap(cr, cairoCap(style.lineCap));
  cairo_set_line_join(cr, cairoJoin(style.lineJoin));
  cairo_set_miter_limit(cr, std::max(finiteOr(style.miterLimit, 10), 1.0));
  if (isUsableDash(style.dash)) {
    cairo_set_dash(cr, style.dash.data(), static_cast<int>(style.dash.size()),
                   finiteOr(style.dashPhase, 0));
  } else {
    // The dash stays in the context between strokes, so a solid line has to clear what an earlier
    // stroke set.
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  setColor(cr, color);
  cairo_stroke(cr);
}

void Painter::drawText(std::string_view text, const TextStyle& style, const Rect& frame,
                       const Color& color, const std::vector<TextSpanStyle>& spans) {
  // The frame's height is not checked because it is not used: text may run on below the frame, and
  // only the style's line limit cuts it short.
  if (text.empty() || internal::fontSize(style) == 0 || !std::isfinite(frame.x) ||
      !std::isfinite(frame.y) || !std::isfinite(frame.width)) {
    return;
  }
  cairo_t* cr = impl_->cr;
  // Lines run down from the frame's top and stay within its width, so a
  // frame that starts below or right of what can show, or ends left of it,
  // shows nothing: skip shaping it (a long list draws mostly such rows). The
  // margin keeps glyphs that reach above a line or past the width.
  double left = 0, top = 0, right = 0, bottom = 0;
  cairo_clip_extents(cr, &left, &top, &right, &bottom);
  const double margin = 2 * internal::fontSize(style);
  // With font size 16 the margin is 32, so with a bottom of 600 a frame at y 700 is skipped and
  // one at 620 is still drawn. A frame above the clip is not skipped, as its text can reach down
  // into view and its height is unknown before shaping.
  if (frame.y - margin > bottom || frame.x - margin > right ||
      frame.x + std::max(frame.width, 0.0) + margin < left) {
    return;
  }
  PangoContext* context = impl_->text.get();
  // The context follows the transform, so glyphs are drawn for the pixels
  // they land on; without hinting their advances stay as measured.
  pango_cairo_update_context(cr, context);
  internal::GObjectPtr<PangoLayout> layout(pango_layout_new(context));
  internal::setUpLayout(layout.get(), text, style, std::max(frame.width, 0.0));
  setColor(cr, color);
  // Offsets are the text's: only valid UTF-8 reaches Pango unchanged.
  if (!spans.empty() && g_utf8_validate_len(text.data(), text.size(), nullptr)) {
    std::unique_ptr<PangoAttrList, decltype(&pango_attr_list_unref)> attributes(
        pango_attr_list_new(), pango_attr_list_unref);
    for (const auto& span : spans) {
      // An empty or reversed span, or one that ends past the text, is left out; the other spans
      // still apply.
      if (span.start < span.end && span.end <= text.size())
        addSpanAttributes(attributes.get(), span);
    }
    // The layout takes its own reference, so the list can be released at the end of this block.
    pango_layout_set_attributes(layout.get(), attributes.get());
  }

  const auto limit = internal::lineLimit(style);
  // With no limit, or few enough lines, the whole layout is drawn from its top left corner.
  // Otherwise the lines are drawn one by one up to the limit.
  if (!limit || pango_layout_get_line_count(layout.get()) <= *limit) {
    cairo_move_to(cr, frame.x, frame.y);
    pango_cairo_show_layout(cr, layout.get());
    return;
  }
  std::unique_ptr<PangoLayoutIter, decltype(&pango_layout_iter_free)> line(
      pango_layout_get_iter(layout.get()), pango_layout_iter_free);
  for (int index = 0; index < *limit; ++index) {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(line.get(), nullptr, &logical);
    // A single line is drawn from its baseline, not its top. Its logical x carries the alignment
    // offset, and both values are in Pango units, 1024 to a point.
    cairo_move_to(
        cr, frame.x + static_cast<double>(logical.x) / PANGO_SCALE,
        frame.y + static_cast<double>(pango_layout_iter_get_baseline(line.get())) / PANGO_SCALE);
    pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(line.get()));
    if (!pango_layout_iter_next_line(line.get())) break;
  }
}

void Painter::drawBitmap(const Bitmap& bitmap, const Rect& frame, ImageScaling scaling) {
  impl_->drawBitmap(bitmap, frame, scaling, nullptr);
}

void Painter::drawTemplateBitmap(const Bitmap& bitmap, const Rect& frame, const Color& tint,
                                 ImageScaling scaling) {
  impl_->drawBitmap(bitmap, frame, scaling, &tint);
}

bool Painter::drawSymbol(std::string_view name, const Rect& frame, const Color& color) {
  const auto symbol = systemSymbol(name, frame);
  if (!symbol) return false;
  // The result tells whether the name is known, so a known symbol with nothing to draw still
  // returns true.
  if (!isDrawable(frame)) return true;
  fill(symbol->filled, color);
  StrokeStyle style;
  style.lineWidth = symbol->lineWidth;
  style.lineCap = LineCap::round;
  style.lineJoin = LineJoin::round;
  stroke(symbol->stroked, style, color);
  return true;
}

void Painter::save() {
  cairo_save(impl_->cr);
  impl_->open.emplace_back(Impl::Layer::state, 1);
}

void Painter::restore() {
  // Ignored unless the innermost open layer came from save(). An unmatched cairo_restore() would
  // put the context into an error state, and one inside a group would undo the wrong state.
  if (impl_->open.empty() || impl_->open.back().first != Impl::Layer::state) return;
  impl_->open.pop_back();
  cairo_restore(impl_->cr);
}

void Painter::clip(const Path& path) {
  // A path that cannot be drawn leaves nothing inside.
  if (!setPath(impl_->cr, path)) cairo_new_path(impl_->cr);
  // A new clip is intersected with the one in force, so it can only shrink the area. Call save()
  // before and restore() after to get the wider area back.
  cairo_clip(impl_->cr);
}

void Painter::translate(double dx, double dy) {
  if (std::isfinite(dx) && std::isfinite(dy)) cairo_translate(impl_->cr, dx, dy);
}

void Painter::rotate(double radians) {
  // A rotation usually leaves off-axis terms in the matrix, and placement() then returns nullopt
  // until restore() removes it.
  if (std::isfinite(radians)) cairo_rotate(impl_->cr, radians);
}

void Painter::beginOpacityGroup(double opacity) {
  // Drawing now goes to a temporary surface of Cairo's. Until the group ends, pixel(), pixelRows()
  // and writePNG() read the base surface and do not see it.
  cairo_push_group(impl_->cr);
  impl_->open.emplace_back(Impl::Layer::group, std::clamp(finiteOr(opacity, 1), 0.0, 1.0));
}

void Painter::endOpacityGroup() {
  if (impl_->open.empty() || impl_->open.back().first != Impl::Layer::group) return;
  const double opacity = impl_->open.back().second;
  impl_->open.pop_back();
  // Popping also brings back the clip and transform from before the group. The content is then
  // painted as one image: two overlapping black shapes in a group at 0.5 give 0.5 where they
  // overlap, not the 0.75 of fading each alone.
  cairo_pop_group_to_source(impl_->cr);
  cairo_paint_with_alpha(impl_->cr, opacity);
}

Pixel Painter::pixel(int x, int y) const {
  cairo_surface_flush(impl_->surface);
  return internal::readPixel(impl_->surface, x, y);
}

void Painter::clear(const Path& path) {
  cairo_t* cr = impl_->cr;
  if (!setPath(cr, path)) return;
  cairo_save(cr);
  // The clear operator erases to transparent black within the path, whatever the source colour. It
  // is set between save and restore so that later drawing blends normally. Inside an opacity group
  // it erases only what the group has drawn.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_restore(cr);
}

std::optional<Painter::Placement> Painter::placement(const Rect& rect) const {
  const bool grouped = std::any_of(impl_->open.begin(), impl_->open.end(), [](const auto& layer) {
    return layer.first == Impl::Layer::group;
  });
  cairo_matrix_t matrix;
  cairo_get_matrix(impl_->cr, &matrix);
  // A rotated or skewed rectangle cannot be given as a plain Rect, and content inside a group is
  // not yet on the image, so neither has a placement.
  if (grouped || matrix.xy != 0 || matrix.yx != 0 || !isDrawable(rect)) return std::nullopt;
  // Device pixels back to points of the image.
  const double scale = impl_->scale;
  auto onImage = [&](double x1, double y1, double x2, double y2) {
    cairo_user_to_device(impl_->cr, &x1, &y1);
    cairo_user_to_device(impl_->cr, &x2, &y2);
    return Rect{std::min(x1, x2) / scale, std::min(y1, y2) / scale, std::abs(x2 - x1) / scale,
                std::abs(y2 - y1) / scale};
  };
  // At scale 2 after translate(10, 20), the rectangle (5, 5) sized 30 by 40 spans device pixels
  // (30, 50) to (90, 130), which is (15, 25) sized 30 by 40 in points of the image.
  const Rect placed = onImage(rect.minX(), rect.minY(), rect.maxX(), rect.maxY());
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  cairo_clip_extents(impl_->cr, &x1, &y1, &x2, &y2);
  // Cairo gives the clip extents in the current coordinates, so they take the same way back. For a
  // clip that is not a rectangle they are its bounding box, and the visible part can then be
  // larger than what really shows.
  const Rect clip = onImage(x1, y1, x2, y2);
  return Placement{placed, placed.intersection(clip)};
}

PixelRows Painter::pixelRows() const {
  // Needed before the memory is read directly. Later drawing goes to the same memory, so the rows
  // are no snapshot.
  cairo_surface_flush(impl_->surface);
  return {cairo_image_surface_get_data(impl_->surface),
          cairo_image_surface_get_stride(impl_->surface)};
}

void Painter::writePNG(const std::filesystem::path& file) const {
  cairo_surface_flush(impl_->surface);
  const std::string path = file.string();
  const cairo_status_t status = cairo_surface_write_to_png(impl_->surface, path.c_str());
  // A failed write is thrown, unlike bad drawing input, which is skipped quietly.
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error("cannot write " + path + ": " + cairo_status_to_string(status));
  }
}

}  // namespace platform::ui
