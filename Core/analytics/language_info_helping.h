#pragma once
// The languages of a run, as the analytics configuration context reports
// them. The localisation layer's LanguageInfoHelper implements it.

#include "analytics-events/language_information.h"

namespace core {

class LanguageInfoHelping {
 public:
  virtual ~LanguageInfoHelping() = default;
  virtual eventline::LanguageInformation languageInformation() const = 0;
};

}  // namespace core
