/*
 * Takes ownership of the locale data of a run and encodes it under four keys. encode is const and
 * reads the members through pointers, so encoding leaves the record as it was.
 */
#include "analytics-events/language_information.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

LanguageInformation::LanguageInformation(
    std::optional<std::string> clientConfiguredLocaleCode, std::string displayedLocaleCode,
    bool usingCustomTranslations,
    std::optional<std::vector<std::string>> customerOverrideLocaleCodes)
    : clientConfiguredLocaleCode_(std::move(clientConfiguredLocaleCode)),
      displayedLocaleCode_(std::move(displayedLocaleCode)),
      usingCustomTranslations_(usingCustomTranslations),
      customerOverrideLocaleCodes_(std::move(customerOverrideLocaleCodes)) {}

void LanguageInformation::encode(platform::Encoder& encoder) const {
  using Self = LanguageInformation;
  // Self shortens the member pointers. Each key is a separate string literal, so renaming a member
  // doesn't change the encoded key.
  detail::encodeRecord(
      encoder, *this,
      platform::field("clientConfiguredLocaleCode", &Self::clientConfiguredLocaleCode_),
      platform::field("displayedLocaleCode", &Self::displayedLocaleCode_),
      platform::field("usingCustomTranslations", &Self::usingCustomTranslations_),
      platform::field("customerOverrideLocaleCodes", &Self::customerOverrideLocaleCodes_));
}

}  // namespace eventline
