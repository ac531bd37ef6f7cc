#include "Core/configuration/corvane_locale.h"

#include <algorithm>
#include <vector>

#include "platform/coding/decoder.h"
#include "platform/text/case_mapping.h"
#include "platform/text/character_properties.h"
#include "platform/text/unicode.h"

namespace core {
namespace {

std::vector<std::string> pieces(const std::string& text) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('_', start), text.size());
    if (end > start) found.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

bool isScript(const std::string& piece) {
  const auto scalars = platform::unicodeScalars(piece);
  return scalars && scalars->size() == 4 &&
         std::all_of(scalars->begin(), scalars->end(), platform::isLetter);
}

bool isAllLetters(const std::string& piece) {
  const auto scalars = platform::unicodeScalars(piece);
  return scalars && !scalars->empty() &&
         std::all_of(scalars->begin(), scalars->end(), platform::isLetter);
}

// The first character upper case, the rest lower case.
std::string capitalised(const std::string& piece) {
  if (piece.empty()) return piece;
  std::size_t first = 1;
  while (first < piece.size() && (static_cast<unsigned char>(piece[first]) & 0xC0) == 0x80) ++first;
  return platform::uppercased(std::string_view(piece).substr(0, first)) +
         platform::lowercased(std::string_view(piece).substr(first));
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
  const auto parts = pieces(underscored);
  switch (parts.size()) {
    case 1:
      return platform::lowercased(underscored);
    case 2:
      return platform::lowercased(parts[0]) + "_" +
             (isScript(parts[1]) ? capitalised(parts[1]) : platform::uppercased(parts[1]));
    case 3:
      if (isScript(parts[1])) {
        return platform::lowercased(parts[0]) + "_" + capitalised(parts[1]) + "_" +
               platform::uppercased(parts[2]);
      }
      return platform::lowercased(parts[0]) + "_" + platform::uppercased(parts[1]) + "_" +
             capitalised(parts[2]);
    default:
      return underscored;
  }
}

std::optional<std::string> CorvaneLocale::languageCode() const {
  const auto parts = pieces(identifier_);
  if (parts.empty() || !isAllLetters(parts.front())) return std::nullopt;
  return platform::lowercased(parts.front());
}

CorvaneLocale CorvaneLocale::decode(const platform::Decoder& decoder) {
  return CorvaneLocale(Unnormalised{}, decoder.container().decode<std::string>("locale"));
}

}  // namespace core
