/*
 * Stores what is known of one display and writes the present parts as one keyed object.
 */
#include "analytics-events/screen.h"

#include "analytics-events/record_coding.h"

namespace eventline {

Screen::Screen(std::optional<Size> size, std::optional<Size> availableSize,
               std::optional<Orientation> orientation,
               std::optional<ScreenSelection> screenSelection,
               std::optional<std::int64_t> pixelRatio)
    : size_(std::move(size)),
      availableSize_(std::move(availableSize)),
      orientation_(orientation),
      screenSelection_(screenSelection),
      pixelRatio_(pixelRatio) {}

void Screen::encode(platform::Encoder& encoder) const {
  // A present size is unwrapped first and then encoded as a value under its own key. With just
  // size and pixelRatio set, the object has those two keys; with nothing set, it has none.
  detail::encodeRecord(encoder, *this, platform::field("size", &Screen::size_),
                       platform::field("availableSize", &Screen::availableSize_),
                       platform::field("orientation", &Screen::orientation_),
                       platform::field("screenSelection", &Screen::screenSelection_),
                       platform::field("pixelRatio", &Screen::pixelRatio_));
}

}  // namespace eventline
