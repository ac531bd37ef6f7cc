#pragma once
// The locale value of the translation services. Its identifier is always in
// one normalised form ("en-us", "EN_US" and "en_US" are one locale), so that
// locales written by the integrator, the system and the content host compare
// equal when they name the same locale.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/coding/coding_fwd.h"

namespace core {

class CorvaneLocale {
 public:
  // The locale of the identifier's normalised form.
  explicit CorvaneLocale(std::string_view identifier);

  // "-" becomes "_", empty segments between "_" are dropped, then by the number
  // of segments: one, all lower case ("EN" -> "en"); two, language lower case
  // and a four-letter script capitalised or a region upper case ("zh_hant" ->
  // "zh_Hant", "es-419" -> "es_419"); three, language, script and region
  // ("zh-hant-tw" -> "zh_Hant_TW") or language, region and a capitalised
  // variant ("en_us_posix" -> "en_US_Posix"). No segment or more than three:
  // only the dashes change.
  static std::string normalisedIdentifier(std::string_view identifier);

  // The normalised form of the locale's own identifier.
  const std::string& identifier() const { return identifier_; }
  // The first segment of the identifier in lower case, when it is all letters.
  std::optional<std::string> languageCode() const;

  // {"locale": "<identifier>"}: the locale is kept as written and normalised
  // only where it is read.
  static CorvaneLocale decode(const platform::Decoder& decoder);

  // Equal and hashed by identifier, so that a decoded locale hashes with the
  // locales it equals.
  friend bool operator==(const CorvaneLocale& a, const CorvaneLocale& b) {
    return a.identifier_ == b.identifier_;
  }
  std::size_t hashValue() const { return std::hash<std::string>{}(identifier_); }

 private:
  struct Unnormalised {};
  CorvaneLocale(Unnormalised, std::string localeIdentifier);

  // The locale's own identifier, as it was made.
  std::string localeIdentifier_;
  std::string identifier_;
};

}  // namespace core

template <>
struct std::hash<core::CorvaneLocale> {
  std::size_t operator()(const core::CorvaneLocale& locale) const noexcept {
    return locale.hashValue();
  }
};
