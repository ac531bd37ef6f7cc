/*
 * Sets up a JSON encoder from the shared date pattern and the caller's time zone.
 */
#include "analytics-events/analytics_json_encoder.h"

#include <string>

namespace eventline {

platform::JSONEncoder analyticsJSONEncoder(platform::TimeZone timeZone) {
  platform::JSONEncoder encoder;
  encoder.outputFormatting = platform::OutputFormatting::none;
  encoder.keyEncodingStrategy = platform::KeyEncodingStrategy::useDefaultKeys;
  // The formatter gets its own string copy of the pattern and takes over the zone.
  encoder.dateEncodingStrategy = platform::DateEncodingStrategy::formatted(
      platform::DateFormatter(std::string(analyticsDatePattern), std::move(timeZone)));
  return encoder;
}

}  // namespace eventline
