#pragma once
// Measures text for the layout pass. Two measurers stand behind this
// interface: `FixedAdvanceMeasurer`, whose numbers tests can state exactly,
// and `PangoTextMeasurer`, which measures with the fonts the painter draws.
// `CachingTextMeasurer` keeps what another one measured.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/ui/geometry.h"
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
  // maximum; a negative one counts as 0. Lines wrap greedily: without a line
  // limit, a text that measures w wide at a maximum width W (or with none)
  // measures the same at every maximum width from w to W (from w on).
  virtual TextMetrics measure(std::string_view text, const TextStyle& style,
                              std::optional<double> maxWidth) const = 0;

  // The byte offset of the character under `point`, in `text` set as
  // measure() sets it with the lines aligned within `width` (the text's
  // frame, its top left at the origin); none where no character is, and
  // from a measurer that cannot tell.
  virtual std::optional<std::size_t> characterAt(std::string_view /*text*/,
                                                 const TextStyle& /*style*/, double /*width*/,
                                                 Point /*point*/) const {
    return std::nullopt;
  }
};

}  // namespace platform::ui
