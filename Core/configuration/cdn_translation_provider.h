#pragma once
// The content host's translations, the last source of the chain. The host
// serves, under <address>/capture/i18n/:
//   index.json                        the locales it has, a JSON array of text
//   <module>/<locale>.min.json        a module's texts in a locale: an object
//                                     whose members are texts or objects of
//                                     the same kind, at any depth
// A provider downloads its file once, in initialise(), and answers from the
// file's texts under their dotted paths. Every failure is logged at level
// error and leaves the provider empty: the content host never stops a run.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Core/analytics/logging.h"
#include "Core/configuration/translation_data_fetching.h"
#include "Core/configuration/translation_providing.h"

namespace core {

class CDNTranslationProvider : public ModuleLocaleTranslationProvider {
 public:
  // `address` is the content host's ("scheme://host[:port]"); none when it
  // is not set.
  CDNTranslationProvider(std::string module, CorvaneLocale locale,
                         std::shared_ptr<const Logging> logger,
                         std::shared_ptr<const TranslationDataFetching> dataFetcher,
                         std::optional<std::string> address);

  // Only for the modules the host serves (the capture modules, "common" and
  // "motion"); never fails.
  void initialise(std::stop_token stopToken) override;
  // The text under exactly that key.
  std::optional<std::string> getTranslation(const std::string& key) const override;

 private:
  std::unordered_map<std::string, std::string> loadTranslations(const platform::URL& url,
                                                                std::stop_token stopToken) const;
  void log(std::exception_ptr error, const std::string& message) const;

  std::shared_ptr<const Logging> logger_;
  std::shared_ptr<const TranslationDataFetching> dataFetcher_;
  std::optional<std::string> address_;
  // Written once, before initialise() returns.
  std::unordered_map<std::string, std::string> translations_;
};

class CDNProviderFactory : public TranslationProviderFactory {
 public:
  // `logger` may be null: failures then go unreported.
  CDNProviderFactory(std::shared_ptr<const Logging> logger,
                     std::shared_ptr<const TranslationDataFetching> dataFetcher,
                     std::optional<std::string> address);

  std::shared_ptr<TranslationProviding> create(const std::string& module,
                                               const CorvaneLocale& locale) const override;
  // From the index, fetched on the first call and kept once it has been
  // read; while it cannot be read every call fetches it again (and answers
  // false). Calls that overlap before it is kept may each fetch it.
  bool isLocaleSupported(const CorvaneLocale& locale, std::stop_token stopToken) const override;

 private:
  std::vector<CorvaneLocale> fetchSupportedLanguageCodes(std::stop_token stopToken) const;

  std::shared_ptr<const Logging> logger_;
  std::shared_ptr<const TranslationDataFetching> dataFetcher_;
  std::optional<std::string> address_;
  mutable std::mutex mutex_;
  mutable std::vector<CorvaneLocale> supportedLanguageCodesCache_;
};

}  // namespace core
