#pragma once
// The sources of translated texts. A factory says whether it serves a locale
// and makes, for one module and one locale, a provider that answers single
// dotted keys ("common.permissions.primer.audio.title").
//
// initialise() and isLocaleSupported() may block (they may go to the network
// or the file system); a stop token cancels them.

#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "Core/configuration/corvane_locale.h"

namespace core {

class TranslationProviding {
 public:
  virtual ~TranslationProviding() = default;
  virtual const std::string& module() const = 0;
  virtual const CorvaneLocale& locale() const = 0;
  // Loads what the provider needs before it answers; may fail.
  virtual void initialise(std::stop_token stopToken) = 0;
  // The text for the key, or none; never fails. Safe from any thread once
  // initialise() has returned.
  virtual std::optional<std::string> getTranslation(const std::string& key) const = 0;
};

// A provider's module and locale, fixed when it is made.
class ModuleLocaleTranslationProvider : public TranslationProviding {
 public:
  const std::string& module() const override { return module_; }
  const CorvaneLocale& locale() const override { return locale_; }

 protected:
  ModuleLocaleTranslationProvider(std::string module, CorvaneLocale locale)
      : module_(std::move(module)), locale_(std::move(locale)) {}

 private:
  std::string module_;
  CorvaneLocale locale_;
};

class TranslationProviderFactory {
 public:
  virtual ~TranslationProviderFactory() = default;
  virtual std::shared_ptr<TranslationProviding> create(const std::string& module,
                                                       const CorvaneLocale& locale) const = 0;
  // Never fails.
  virtual bool isLocaleSupported(const CorvaneLocale& locale, std::stop_token stopToken) const = 0;
};

}  // namespace core
