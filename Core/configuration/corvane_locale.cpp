/*
 * Brings locale identifiers into one spelling by cutting them at "_" and setting the case of each
 * part by its position and the number of parts. Both constructors end in the same normalisation,
 * so comparison and hashing can work on the stored result. Identifiers with no part or more than
 * three keep their case.
 */
#include "Core/configuration/corvane_locale.h"

#include <algorithm>
#include <vector>

#include "platform/coding/decoder.h"
#include "platform/text/case_mapping.h"
#include "platform/text/character_properties.h"
#include "platform/text/unicode.h"

namespace core {
namespace {

std::vector<std::string> segments(const std::string& text) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further "_" the end is the text's size, and the next start lies past it, which
    // ends the loop. "en__US" gives "en" and "US", as the empty run between is skipped.
    const std::size_t end = std::min(text.find('_', start), text.size());
    if (end > start) found.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

bool isScript(const std::string& segment) {
  const auto scalars = platform::unicodeScalars(segment);
  // Counts Unicode scalars, not bytes, so four non-ASCII letters pass too; "1234" has the length
  // but no letters and is treated as a region.
  return scalars && scalars->size() == 4 &&
         std::all_of(scalars->begin(), scalars->end(), platform::isLetter);
}

bool isAllLetters(const std::string& segment) {
  const auto scalars = platform::unicodeScalars(segment);
  return scalars && !scalars->empty() &&
         std::all_of(scalars->begin(), scalars->end(), platform::isLetter);
}

// The first character upper case, the rest lower case.
std::string capitalised(const std::string& segment) {
  if (segment.empty()) return segment;
  std::size_t first = 1;
  // Steps over UTF-8 continuation bytes (10xxxxxx), so a first character of several bytes is not
  // cut in half.
  while (first < segment.size() && (static_cast<unsigned char>(segment[first]) & 0xC0) == 0x80)
    ++first;
  return platform::uppercased(std::string_view(segment).substr(0, first)) +
         platform::lowercased(std::string_view(segment).substr(first));
}

}  // namespace

CorvaneLocale::CorvaneLocale(std::string_view identifier)
    : CorvaneLocale(Unnormalised{}, normalisedIdentifier(identifier)) {}

CorvaneLocale::CorvaneLocale(Unnormalised, std::string localeIdentifier)
    : localeIdentifier_(std::move(localeIdentifier)),
      identifier_(normalisedIdentifier(localeIdentifier_)) {}

std::string CorvaneLocale::normalisedIdentifier(std::string_view identifier) {
  std::string underscored(identifier);
  std::replace(underscored.begin(), underscored.end(), '-', '_');
  const auto split = segments(underscored);
  switch (split.size()) {
    case 1:
      return platform::lowercased(underscored);
    case 2:
      return platform::lowercased(split[0]) + "_" +
             (isScript(split[1]) ? capitalised(split[1]) : platform::uppercased(split[1]));
    case 3:
      if (isScript(split[1])) {
        return platform::lowercased(split[0]) + "_" + capitalised(split[1]) + "_" +
               platform::uppercased(split[2]);
      }
      return platform::lowercased(split[0]) + "_" + platform::uppercased(split[1]) + "_" +
             capitalised(split[2]);
    default:
      return underscored;
  }
}

std::optional<std::string> CorvaneLocale::languageCode() const {
  const auto split = segments(identifier_);
  if (split.empty() || !isAllLetters(split.front())) return std::nullopt;
  // Still needed for identifiers of more than three segments, whose case was left alone:
  // "EN_a_b_c" gives "en".
  return platform::lowercased(split.front());
}

CorvaneLocale CorvaneLocale::decode(const platform::Decoder& decoder) {
  return CorvaneLocale(Unnormalised{}, decoder.container().decode<std::string>("locale"));
}

}  // namespace core
