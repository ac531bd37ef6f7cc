#pragma once
// The languages of a run as analytics reports them: the integrator's
// language as given, the displayed locale (the fallback until start-up has
// stored it) and the languages of the integrator's own texts.

#include <memory>
#include <optional>

#include "Core/analytics/language_info_helping.h"
#include "Core/configuration/corvane_locale.h"
#include "Core/configuration/displayed_locale_store.h"
#include "analytics-events/language_information.h"
#include "public-api/localisation.h"

namespace core {

struct LanguageInfoHelper : LanguageInfoHelping {
  LanguageInfoHelper(std::optional<portica::Localisation> localisation,
                     std::shared_ptr<const DisplayedLocaleStore> displayedLocaleStore,
                     CorvaneLocale fallbackLocale)
      : localisation(std::move(localisation)),
        displayedLocaleStore(std::move(displayedLocaleStore)),
        fallbackLocale(std::move(fallbackLocale)) {}

  eventline::LanguageInformation languageInformation() const override;

  std::optional<portica::Localisation> localisation;
  std::shared_ptr<const DisplayedLocaleStore> displayedLocaleStore;
  CorvaneLocale fallbackLocale;
};

}  // namespace core
