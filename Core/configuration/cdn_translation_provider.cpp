/*
 * Downloads a module's texts for a locale from the content host and answers lookups from them in
 * memory. The factory makes providers without touching the network; initialise() then builds the
 * URL, fetches, checks the status, parses and flattens the nested JSON, and getTranslation() reads
 * the resulting map. Loading is all or nothing: a failure at one of these steps is logged and
 * leaves an empty map. The factory also reads the host's index of locales, where failures travel
 * as exceptions until isLocaleSupported() logs them and answers false.
 */
#include "Core/configuration/cdn_translation_provider.h"

#include <nlohmann/json.hpp>
#include <set>

#include "Core/configuration/bundle_locator.h"
#include "Core/configuration/cdn_translation_error.h"
#include "module-contracts/capture_module.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_parser.h"

namespace core {
namespace {

using Translations = std::unordered_map<std::string, std::string>;

const std::string kTranslationsPath = "/capture/i18n/";

bool isServedModule(const std::string& module) {
  // Built once, on first use, and deliberately never deleted, so lookups during process exit still
  // find a live set.
  static const auto* served = [] {
    auto* names = new std::set<std::string, std::less<>>{"common", "motion"};
    for (auto capture : platform::allCases<covenary::CaptureModule>()) {
      names->emplace(platform::rawValue(capture));
    }
    return names;
  }();
  return served->contains(module);
}

std::exception_ptr cdnError(CDNTranslationError::Kind kind) {
  return std::make_exception_ptr(CDNTranslationError(kind));
}

// Texts under their dotted paths; false when a value is neither text nor object.
bool flatten(const platform::JsonValue& object, const std::string& prefix, Translations& into) {
  for (const auto& [name, value] : object.items()) {
    // The prefix is empty only at the top level: {"title": "A", "errors": {"blur": "B"}} gives
    // "title" and "errors.blur". If two members lead to the same path, the one visited last wins.
    const std::string key = prefix.empty() ? name : prefix + "." + name;
    if (value.is_string()) {
      into.insert_or_assign(key, value.get<std::string>());
    } else if (!value.is_object() || !flatten(value, key, into)) {
      // A number, array, boolean or null at any depth ends the walk. Texts found before it are
      // already in the map, so the caller must drop the map on false. An empty object adds nothing
      // and is accepted.
      return false;
    }
  }
  return true;
}

}  // namespace

CDNTranslationProvider::CDNTranslationProvider(
    std::string module, CorvaneLocale locale, std::shared_ptr<const Logging> logger,
    std::shared_ptr<const TranslationDataFetching> dataFetcher, std::optional<std::string> address)
    : ModuleLocaleTranslationProvider(std::move(module), std::move(locale)),
      logger_(std::move(logger)),
      dataFetcher_(std::move(dataFetcher)),
      address_(std::move(address)) {}

void CDNTranslationProvider::log(std::exception_ptr error, const std::string& message) const {
  if (logger_) logger_->error(std::move(error), [&] { return message; });
}

void CDNTranslationProvider::initialise(std::stop_token stopToken) {
  // Returns without a log entry, as an unserved module is no failure. Past this check the module
  // name is one of a fixed set, which is why only the locale is tested as a path part below.
  if (!isServedModule(module())) return;
  const std::string& identifier = locale().identifier();
  // Module "common" and locale "en-us" give "/capture/i18n/common/en_US.min.json" after the
  // address, since the identifier is the normalised one.
  const std::string text =
      address_.value_or("") + kTranslationsPath + module() + "/" + identifier + ".min.json";
  // The locale comes from outside the kit: only a safe name becomes a path.
  const auto url = isSafePathPart(identifier) ? platform::URL::fromString(text) : std::nullopt;
  if (!url) {
    log(cdnError(CDNTranslationError::Kind::incorrectURL),
        "Could not build a CDN translations URL from " + text);
    return;
  }
  translations_ = loadTranslations(*url, std::move(stopToken));
}

Translations CDNTranslationProvider::loadTranslations(const platform::URL& url,
                                                      std::stop_token stopToken) const {
  const std::string& address = url.absoluteString();
  std::pair<platform::Data, std::optional<platform::HTTPURLResponse>> answer;
  try {
    answer = dataFetcher_->fetchData(url, std::move(stopToken));
  } catch (...) {
    log(std::current_exception(), "Failed to load CDN translations from " + address);
    return {};
  }
  const auto& [body, response] = answer;
  if (!response) {
    log(cdnError(CDNTranslationError::Kind::unexpectedResponse),
        "Unexpected response type from " + address);
    return {};
  }
  // Anything outside 200 to 299 counts as not found, so a 304 or a 500 is logged the same way as a
  // 404, told apart by the status in the message.
  if (response->statusCode < 200 || response->statusCode > 299) {
    log(cdnError(CDNTranslationError::Kind::notFound),
        "No CDN translations for module " + module() + " and locale " + locale().identifier() +
            ", status " + std::to_string(response->statusCode));
    return {};
  }
  platform::JsonValue document;
  // Text that does not parse is logged with the parser's own error; wrongJsonFormat below is for
  // valid JSON whose top level is not an object, such as an array.
  try {
    document = platform::parseJSON(body.toString());
  } catch (...) {
    log(std::current_exception(), "Failed to load CDN translations from " + address);
    return {};
  }
  if (!document.is_object()) {
    log(cdnError(CDNTranslationError::Kind::wrongJsonFormat),
        "CDN translations at " + address + " are not a JSON object");
    return {};
  }
  Translations translations;
  if (!flatten(document, "", translations)) {
    log(cdnError(CDNTranslationError::Kind::wrongJsonType),
        "Failed to load CDN translations from " + address);
    // Returns a fresh map, not the partly filled one.
    return {};
  }
  return translations;
}

std::optional<std::string> CDNTranslationProvider::getTranslation(const std::string& key) const {
  // Only the paths of texts are stored, so "errors" finds nothing when it names an object, even if
  // "errors.blur" exists.
  const auto found = translations_.find(key);
  if (found == translations_.end()) return std::nullopt;
  return found->second;
}

CDNProviderFactory::CDNProviderFactory(std::shared_ptr<const Logging> logger,
                                       std::shared_ptr<const TranslationDataFetching> dataFetcher,
                                       std::optional<std::string> address)
    : logger_(std::move(logger)),
      dataFetcher_(std::move(dataFetcher)),
      address_(std::move(address)) {}

std::shared_ptr<TranslationProviding> CDNProviderFactory::create(
    const std::string& module, const CorvaneLocale& locale) const {
  // The new provider is empty until its initialise() has run.
  return std::make_shared<CDNTranslationProvider>(module, locale, logger_, dataFetcher_, address_);
}

std::vector<CorvaneLocale> CDNProviderFactory::fetchSupportedLanguageCodes(
    std::stop_token stopToken) const {
  const auto url =
      platform::URL::fromString(address_.value_or("") + kTranslationsPath + "index.json");
  if (!url) throw CDNTranslationError(CDNTranslationError::Kind::invalidIndexURL);
  const auto [body, response] = dataFetcher_->fetchData(*url, std::move(stopToken));
  if (!response) throw CDNTranslationError(CDNTranslationError::Kind::unexpectedResponse);
  if (response->statusCode < 200 || response->statusCode > 299) {
    throw CDNTranslationError(CDNTranslationError::Kind::notFound);
  }
  std::vector<CorvaneLocale> locales;
  // Each code goes through the locale's normalisation, so an index entry "en-us" matches a request
  // for "en_US".
  for (const auto& code : platform::JSONDecoder().decode<std::vector<std::string>>(body)) {
    locales.emplace_back(code);
  }
  return locales;
}

bool CDNProviderFactory::isLocaleSupported(const CorvaneLocale& locale,
                                           std::stop_token stopToken) const {
  const auto contains = [&locale](const std::vector<CorvaneLocale>& locales) {
    return std::find(locales.begin(), locales.end(), locale) != locales.end();
  };
  {
    // Held just for the look at the cache, not during the download, so a slow host does not block
    // other callers on the mutex.
    std::lock_guard lock(mutex_);
    if (!supportedLanguageCodesCache_.empty()) return contains(supportedLanguageCodesCache_);
  }
  std::vector<CorvaneLocale> fetched;
  try {
    fetched = fetchSupportedLanguageCodes(std::move(stopToken));
  } catch (...) {
    if (logger_) {
      logger_->error(std::current_exception(),
                     "Could not load supported languages from index.json");
    }
    return false;
  }
  // Must come before the move below, which empties the fetched list. When calls overlap, the last
  // to finish sets the cache.
  const bool supported = contains(fetched);
  std::lock_guard lock(mutex_);
  supportedLanguageCodesCache_ = std::move(fetched);
  return supported;
}

}  // namespace core
