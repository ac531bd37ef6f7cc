/*
 * Builds the JSON coders for analytics events: the encoder comes ready-made from the event
 * library, while the decoder is set up here with that library's date pattern.
 */
#include "Core/analytics/event_coders.h"

#include <string>

#include "analytics-events/analytics_json_encoder.h"

namespace core {

platform::JSONEncoder eventEncoder(platform::TimeZone timeZone) {
  return eventline::analyticsJSONEncoder(std::move(timeZone));
}

platform::JSONDecoder eventDecoder(platform::TimeZone timeZone) {
  platform::JSONDecoder decoder;
  decoder.dateDecodingStrategy = platform::DateDecodingStrategy::formatted(
      platform::DateFormatter(std::string(eventline::analyticsDatePattern), std::move(timeZone)));
  return decoder;
}

}  // namespace core
