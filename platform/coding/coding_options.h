/*
 * Holds the settings that the JSON coders take. A date strategy pairs a kind with the data that
 * kind needs, and its factories keep the two in step. Formatting flags are bits that can be
 * joined, and the two option structures gather everything with its defaults.
 */
#pragma once
// Settings of the JSON coders: key strategies, date strategies and output
// formatting.

#include <functional>
#include <memory>

#include "platform/coding/date.h"
#include "platform/coding/date_formatter.h"

namespace platform {

// Declarations are enough here, as both types appear only as references in function signatures.
class Decoder;
class Encoder;

enum class KeyDecodingStrategy { useDefaultKeys, convertFromSnakeCase };
enum class KeyEncodingStrategy { useDefaultKeys, convertToSnakeCase };

// kind says which other member counts. The factories set formatter only for Kind::formatted and
// read only for Kind::custom, so whoever fills the structure by hand must do the same.
struct DateDecodingStrategy {
  enum class Kind {
    deferredToDate,
    secondsSince1970,
    millisecondsSince1970,
    iso8601,
    formatted,
    custom
  };

  // The default: a number of seconds since 2001-01-01T00:00:00Z.
  static DateDecodingStrategy deferredToDate() { return {}; }
  static DateDecodingStrategy secondsSince1970() { return {Kind::secondsSince1970, {}, {}}; }
  static DateDecodingStrategy millisecondsSince1970() {
    return {Kind::millisecondsSince1970, {}, {}};
  }
  static DateDecodingStrategy iso8601() { return {Kind::iso8601, {}, {}}; }
  static DateDecodingStrategy formatted(DateFormatter formatter) {
    // Copies of the strategy share this one constant formatter instead of each copying its pattern
    // and zone.
    return {Kind::formatted, std::make_shared<const DateFormatter>(std::move(formatter)), {}};
  }
  static DateDecodingStrategy custom(std::function<Date(const Decoder&)> read) {
    return {Kind::custom, {}, std::move(read)};
  }

  Kind kind = Kind::deferredToDate;
  std::shared_ptr<const DateFormatter> formatter;
  std::function<Date(const Decoder&)> read;
};

// The writing counterpart, with the same kinds. Its custom function puts the date into the encoder
// itself and returns nothing.
struct DateEncodingStrategy {
  using Kind = DateDecodingStrategy::Kind;

  static DateEncodingStrategy deferredToDate() { return {}; }
  static DateEncodingStrategy secondsSince1970() { return {Kind::secondsSince1970, {}, {}}; }
  static DateEncodingStrategy millisecondsSince1970() {
    return {Kind::millisecondsSince1970, {}, {}};
  }
  static DateEncodingStrategy iso8601() { return {Kind::iso8601, {}, {}}; }
  static DateEncodingStrategy formatted(DateFormatter formatter) {
    return {Kind::formatted, std::make_shared<const DateFormatter>(std::move(formatter)), {}};
  }
  static DateEncodingStrategy custom(std::function<void(Date, Encoder&)> write) {
    return {Kind::custom, {}, std::move(write)};
  }

  Kind kind = Kind::deferredToDate;
  std::shared_ptr<const DateFormatter> formatter;
  std::function<void(Date, Encoder&)> write;
};

// Each flag is a bit of its own, so new ones must be powers of two.
enum class OutputFormatting : unsigned {
  none = 0,
  prettyPrinted = 1,
  sortedKeys = 2,
  // Slashes are written as "\/" unless this is set.
  withoutEscapingSlashes = 4,
};

// prettyPrinted | sortedKeys gives 3, which has no name of its own but is a valid value of the
// enumeration.
constexpr OutputFormatting operator|(OutputFormatting a, OutputFormatting b) {
  return static_cast<OutputFormatting>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
// True when the two share at least one bit. Asking for none therefore gives false, whatever the
// set.
constexpr bool contains(OutputFormatting set, OutputFormatting flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

struct DecodingOptions {
  KeyDecodingStrategy keyDecodingStrategy = KeyDecodingStrategy::useDefaultKeys;
  DateDecodingStrategy dateDecodingStrategy;
};

struct EncodingOptions {
  KeyEncodingStrategy keyEncodingStrategy = KeyEncodingStrategy::useDefaultKeys;
  DateEncodingStrategy dateEncodingStrategy;
  OutputFormatting outputFormatting = OutputFormatting::none;
};

}  // namespace platform
