#pragma once
// The candidate locales of a run, most wanted first: the integrator's
// language, the application's preferred localisation (or the device's
// locale), each followed by its language alone, then the kit's default;
// limited to the allowed languages when the integrator gives any.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/configuration/corvane_locale.h"
#include "platform/bundle/bundle.h"

namespace core {

class SupportedCorvaneLocalesProviding {
 public:
  virtual ~SupportedCorvaneLocalesProviding() = default;
  virtual std::vector<CorvaneLocale> supportedCorvaneLocales() const = 0;
};

class PreferredLocalizationsProtocol {
 public:
  virtual ~PreferredLocalizationsProtocol() = default;
  virtual std::vector<std::string> preferredLocalizations() const = 0;
};

// A bundle's preferred localisations, read on every call.
class BundlePreferredLocalizations : public PreferredLocalizationsProtocol {
 public:
  explicit BundlePreferredLocalizations(platform::Bundle bundle) : bundle_(std::move(bundle)) {}
  std::vector<std::string> preferredLocalizations() const override {
    return bundle_.preferredLocalizations();
  }

 private:
  platform::Bundle bundle_;
};

struct SupportedCorvaneLocalesProvider : SupportedCorvaneLocalesProviding {
  SupportedCorvaneLocalesProvider(
      CorvaneLocale deviceLocale, std::optional<CorvaneLocale> integratorLocale,
      CorvaneLocale defaultSDKLocale,
      std::shared_ptr<const PreferredLocalizationsProtocol> preferredLocalizationsProvider,
      std::vector<CorvaneLocale> allowedLocales)
      : deviceLocale(std::move(deviceLocale)),
        integratorLocale(std::move(integratorLocale)),
        defaultSDKLocale(std::move(defaultSDKLocale)),
        preferredLocalizationsProvider(std::move(preferredLocalizationsProvider)),
        allowedLocales(std::move(allowedLocales)) {}

  // Duplicates stay; an allowed locale admits only the same whole
  // identifier (an allowed fr does not admit fr_CA).
  std::vector<CorvaneLocale> supportedCorvaneLocales() const override;

  CorvaneLocale deviceLocale;
  std::optional<CorvaneLocale> integratorLocale;
  CorvaneLocale defaultSDKLocale;
  std::shared_ptr<const PreferredLocalizationsProtocol> preferredLocalizationsProvider;
  std::vector<CorvaneLocale> allowedLocales;
};

// The system's current locale.
CorvaneLocale deviceLocale();
// en_US.
CorvaneLocale defaultSDKLocale();

}  // namespace core
