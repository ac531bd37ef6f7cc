/*
 * Supplies coders that start from the platform defaults and change one setting: the key strategy,
 * or the handler that every date goes through.
 */
#include "Core/foundation/json_coders.h"

#include <string>

#include "platform/coding/date_formatter.h"

namespace core {

namespace {

// The value is first read as a string, so a date in another JSON form fails there, before the
// formats are tried.
platform::Date decodeLenientDate(const platform::Decoder& decoder) {
  const auto text = decoder.singleValueContainer().decode<std::string>();
  // "2024-05-01T10:00:00.250Z" matches here, the same text without ".250" on the next try, and
  // "2024-05-01 10:00:00 +0200" only with the formatter below.
  if (auto date = platform::ISO8601::date(text, true)) return *date;
  if (auto date = platform::ISO8601::date(text, false)) return *date;
  // The offset in the text decides the instant; the zone only fills in.
  const platform::DateFormatter formatter("yyyy-MM-dd HH:mm:ss Z");
  if (auto date = formatter.date(text)) return *date;
  throw platform::DecodingError::dataCorrupted(
      {decoder.codingPath(), "Date string '" + text + "' does not match any expected format.",
       nullptr});
}

}  // namespace

platform::JSONDecoder snakeDecoder() {
  platform::JSONDecoder decoder;
  decoder.keyDecodingStrategy = platform::KeyDecodingStrategy::convertFromSnakeCase;
  return decoder;
}

platform::JSONEncoder snakeEncoder() {
  platform::JSONEncoder encoder;
  encoder.keyEncodingStrategy = platform::KeyEncodingStrategy::convertToSnakeCase;
  return encoder;
}

platform::JSONDecoder jsonCompatibleDecoder() {
  platform::JSONDecoder decoder;
  decoder.dateDecodingStrategy = platform::DateDecodingStrategy::custom(decodeLenientDate);
  return decoder;
}

}  // namespace core
