#pragma once
// The run's displayed locale and the texts of each module in it.
//
// The displayed locale is the first candidate locale that some translation
// source serves (sources asked in order, one at a time), else the kit's
// default even when it is not allowed; it is chosen once per run. A module's
// texts are the providers of the sources that serve the displayed locale,
// initialised in order, and are kept for the run.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Core/configuration/module_translations.h"
#include "Core/configuration/supported_corvane_locales_provider.h"
#include "Core/configuration/translation_providing.h"

namespace core {

class I18NProtocol {
 public:
  virtual ~I18NProtocol() = default;
  // Fails with the first provider initialisation's failure, unchanged.
  virtual std::shared_ptr<ModuleTranslations> moduleTranslations(const std::string& module,
                                                                 std::stop_token stopToken) = 0;
  // Never fails.
  virtual CorvaneLocale displayedLocale(std::stop_token stopToken) = 0;
};

class I18N : public I18NProtocol {
 public:
  I18N(std::vector<std::shared_ptr<TranslationProviderFactory>> factories,
       std::shared_ptr<const SupportedCorvaneLocalesProviding> supportedCorvaneLocalesProvider,
       CorvaneLocale defaultSDKLocale);

  // Callers that overlap before a module is kept each build its texts; the
  // first one kept is the one every caller gets.
  std::shared_ptr<ModuleTranslations> moduleTranslations(const std::string& module,
                                                         std::stop_token stopToken) override;
  // Callers that overlap before it is chosen each choose it (the same
  // locale); a choice cut short by the stop token is given but not kept.
  CorvaneLocale displayedLocale(std::stop_token stopToken) override;

 private:
  CorvaneLocale chooseDisplayedLocale(const std::stop_token& stopToken) const;

  const std::vector<std::shared_ptr<TranslationProviderFactory>> factories_;
  const std::shared_ptr<const SupportedCorvaneLocalesProviding> supportedCorvaneLocalesProvider_;
  const CorvaneLocale defaultSDKLocale_;

  std::mutex mutex_;
  std::optional<CorvaneLocale> cachedDisplayedLocale_;
  std::map<std::string, std::shared_ptr<ModuleTranslations>> cache_;
};

}  // namespace core
