#include "platform/ui/text/pango_text_measurer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/text/internal/pango_text.h"
#include "platform/ui/text/internal/text_input.h"

namespace platform::ui {

struct PangoTextMeasurer::Impl {
  internal::GObjectPtr<PangoContext> context = internal::newContext();
  // One layout serves every measure: setting it up again is cheaper than
  // making a new one.
  internal::GObjectPtr<PangoLayout> layout{pango_layout_new(context.get())};
};

PangoTextMeasurer::PangoTextMeasurer() = default;

PangoTextMeasurer::~PangoTextMeasurer() = default;

PangoTextMeasurer::Impl& PangoTextMeasurer::impl() const {
  // Pango's first font map has fontconfig load every font's description on a
  // thread of its own: a screen nothing measures (never painted) leaves the
  // processor to the work that is waited for.
  if (!impl_) impl_ = std::make_unique<Impl>();
  return *impl_;
}

TextMetrics PangoTextMeasurer::measure(std::string_view text, const TextStyle& style,
                                       std::optional<double> maxWidth) const {
  if (text.empty() || internal::fontSize(style) == 0) return {};
  PangoLayout* layout = impl().layout.get();
  internal::setUpLayout(layout, text, style, internal::wrapWidth(maxWidth));
  // Alignment moves lines within the width but never changes the size; left
  // alignment keeps the lines' offsets out of the extents.
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  return internal::layoutMetrics(layout, internal::lineLimit(style));
}

std::optional<std::size_t> PangoTextMeasurer::characterAt(std::string_view text,
                                                          const TextStyle& style, double width,
                                                          Point point) const {
  if (text.empty() || internal::fontSize(style) == 0 || !std::isfinite(point.x) ||
      !std::isfinite(point.y)) {
    return std::nullopt;
  }
  // Set up as the painter sets it: wrapped and aligned within the frame.
  PangoLayout* layout = impl().layout.get();
  internal::setUpLayout(layout, text, style, std::max(width, 0.0));
  const auto limit = internal::lineLimit(style);
  if (limit && point.y >= internal::layoutMetrics(layout, limit).height) return std::nullopt;
  int index = 0;
  int trailing = 0;
  const auto toUnits = [](double points) {
    return static_cast<int>(std::clamp(points, -1e6, 1e6) * PANGO_SCALE);
  };
  if (!pango_layout_xy_to_index(layout, toUnits(point.x), toUnits(point.y), &index, &trailing))
    return std::nullopt;
  // Pango replaced invalid UTF-8: its offsets are not the text's.
  if (!g_utf8_validate_len(text.data(), text.size(), nullptr)) return std::nullopt;
  return static_cast<std::size_t>(index);
}

}  // namespace platform::ui
