#include "platform/ui/text/pango_text_measurer.h"

#include "platform/ui/text/internal/pango_text.h"
#include "platform/ui/text/internal/text_input.h"

namespace platform::ui {

struct PangoTextMeasurer::Impl {
  internal::GObjectPtr<PangoContext> context = internal::newContext();
  // One layout serves every measure: setting it up again is cheaper than
  // making a new one.
  internal::GObjectPtr<PangoLayout> layout{pango_layout_new(context.get())};
};

PangoTextMeasurer::PangoTextMeasurer() : impl_(std::make_unique<Impl>()) {}

PangoTextMeasurer::~PangoTextMeasurer() = default;

TextMetrics PangoTextMeasurer::measure(std::string_view text, const TextStyle& style,
                                       std::optional<double> maxWidth) const {
  if (text.empty() || internal::fontSize(style) == 0) return {};
  internal::setUpLayout(impl_->layout.get(), text, style, internal::wrapWidth(maxWidth));
  // Alignment moves lines within the width but never changes the size; left
  // alignment keeps the lines' offsets out of the extents.
  pango_layout_set_alignment(impl_->layout.get(), PANGO_ALIGN_LEFT);
  return internal::layoutMetrics(impl_->layout.get(), internal::lineLimit(style));
}

}  // namespace platform::ui
