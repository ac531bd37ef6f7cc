#pragma once
// Measures text for the layout pass.

#include <optional>
#include <string_view>

#include "platform/ui/text/text_style.h"

namespace platform::ui {

struct TextMetrics {
  double width = 0;
  double height = 0;
  // From the top of the text to the baseline of its first line.
  double firstBaseline = 0;

  bool operator==(const TextMetrics&) const = default;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;

  // The size of `text` set in `style`. With a maximum width, lines wrap;
  // without one, lines break only where the text does. Empty text measures
  // zero.
  virtual TextMetrics measure(std::string_view text, const TextStyle& style,
                              std::optional<double> maxWidth) const = 0;
};

}  // namespace platform::ui
