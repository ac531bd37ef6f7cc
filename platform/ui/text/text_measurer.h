#pragma once
// Measures text for the layout pass. Two measurers stand behind this
// interface: `FixedAdvanceMeasurer`, whose numbers tests can state exactly,
// and `PangoTextMeasurer`, which measures with the fonts the painter draws.
// `CachingTextMeasurer` keeps what another one measured.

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

  // The size of `text` (UTF-8; "\n", "\r" and "\r\n" break lines) set in
  // `style`. With a maximum width, lines wrap at spaces, and a word wider
  // than a line breaks between characters; without one, lines break only
  // where the text does. Only the first `style.lineLimit` lines count.
  // Empty text measures zero. A maximum width that is not finite is no
  // maximum; a negative one counts as 0.
  virtual TextMetrics measure(std::string_view text, const TextStyle& style,
                              std::optional<double> maxWidth) const = 0;
};

}  // namespace platform::ui
