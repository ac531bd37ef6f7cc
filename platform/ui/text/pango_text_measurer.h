#pragma once
// Measures text with Pango and the fonts fontconfig finds (application fonts
// registered with `registerApplicationFont` included), exactly as the
// painter draws it. Needs no display. Like all text work, use it from one
// thread (the main thread).

#include <memory>

#include "platform/ui/text/text_measurer.h"

namespace platform::ui {

class PangoTextMeasurer final : public TextMeasurer {
 public:
  PangoTextMeasurer();
  ~PangoTextMeasurer() override;

  PangoTextMeasurer(const PangoTextMeasurer&) = delete;
  PangoTextMeasurer& operator=(const PangoTextMeasurer&) = delete;

  TextMetrics measure(std::string_view text, const TextStyle& style,
                      std::optional<double> maxWidth) const override;
  std::optional<std::size_t> characterAt(std::string_view text, const TextStyle& style,
                                         double width, Point point) const override;

 private:
  struct Impl;
  // Made at the first measure.
  Impl& impl() const;
  mutable std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
