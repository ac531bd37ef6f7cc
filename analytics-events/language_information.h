/*
 * Keeps a required displayed locale and a flag next to two optional locale settings, set by the
 * constructor and read by encode.
 */
#pragma once
// The languages of a run.

#include <optional>
#include <string>
#include <vector>

#include "platform/coding/coding_fwd.h"

namespace eventline {

class LanguageInformation {
 public:
  LanguageInformation(std::optional<std::string> clientConfiguredLocaleCode,
                      std::string displayedLocaleCode, bool usingCustomTranslations,
                      std::optional<std::vector<std::string>> customerOverrideLocaleCodes);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<std::string> clientConfiguredLocaleCode_;
  std::string displayedLocaleCode_;
  bool usingCustomTranslations_;
  // An absent list and a present but empty list are different values of this member.
  std::optional<std::vector<std::string>> customerOverrideLocaleCodes_;
};

}  // namespace eventline
