#pragma once
// A measurer for unit tests whose numbers follow from the text alone:
//   - every user-perceived character (grapheme cluster) advances 0.5 x size,
//     spaces included; a space where a line wraps takes no room;
//   - a line is 1.2 x size tall;
//   - the first baseline lies 0.95 x size below the top.
// So "Hello" at 20 points measures 50 x 24 with its baseline at 19.

#include "platform/ui/text/text_measurer.h"

namespace platform::ui {

class FixedAdvanceMeasurer final : public TextMeasurer {
 public:
  static constexpr double kAdvance = 0.5;
  static constexpr double kLineHeight = 1.2;
  static constexpr double kBaseline = 0.95;

  TextMetrics measure(std::string_view text, const TextStyle& style,
                      std::optional<double> maxWidth) const override;
  std::optional<std::size_t> characterAt(std::string_view text, const TextStyle& style,
                                         double width, Point point) const override;
};

}  // namespace platform::ui
