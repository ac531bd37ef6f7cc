/*
 * Keeps two independent optional numbers and writes whichever is present, so one side may be
 * missing without affecting the other's key.
 */
#include "analytics-events/size.h"

#include "analytics-events/record_coding.h"

namespace eventline {

Size::Size(std::optional<std::int64_t> width, std::optional<std::int64_t> height)
    : width_(width), height_(height) {}

void Size::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("width", &Size::width_),
                       platform::field("height", &Size::height_));
}

}  // namespace eventline
