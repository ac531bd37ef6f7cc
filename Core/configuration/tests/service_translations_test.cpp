// The local service's translation files against the texts the kit shows:
// each language its index lists has a text of its own for every key the
// kit's English table holds, read through the chain as start-up registers it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/configuration/bundle_locator.h"
#include "Core/configuration/cdn_translation_provider.h"
#include "Core/configuration/i18n.h"
#include "Core/configuration/local_translation_provider.h"
#include "Core/configuration/overridden_translation_provider.h"
#include "Core/configuration/regionless_locale_fallback_translation_provider.h"
#include "Core/configuration/tests/configuration_test_support.h"
#include "generated_key_reads.h"
#include "platform/coding/json_decoder.h"
#include "platform/environment/tests/scoped_environment.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

using lingoset::generated::KeyRead;
using testing::RecordedLogs;

std::string underscored(std::string key) {
  std::ranges::replace(key, '.', '_');
  return key;
}

// The module whose texts hold a key: its first segment.
std::string moduleOf(const std::string& key) {
  return key.substr(0, key.find('.'));
}

// A text that is the key itself, dotted or as a table gives it back, is none.
bool isText(const std::string& text, const std::string& key) {
  return !text.empty() && text != key && text != underscored(key);
}

// Every key of the key tree that the kit's English table has a text for, read
// through its getters as the screens read it.
std::vector<const KeyRead*> keysTheKitShows() {
  const auto locator = std::make_shared<BundleLocator>();
  std::map<std::string, std::shared_ptr<ModuleTranslations>> english;
  std::vector<const KeyRead*> shown;
  for (const KeyRead& read : lingoset::generated::keyReads()) {
    const std::string module = moduleOf(read.key);
    auto& texts = english[module];
    if (!texts) {
      texts =
          std::make_shared<ModuleTranslations>(std::vector<std::shared_ptr<TranslationProviding>>{
              std::make_shared<LocalTranslationProvider>(module, CorvaneLocale("en_US"), locator)});
    }
    if (isText(read.read(texts), read.key)) shown.push_back(&read);
  }
  return shown;
}

// The three sources in start-up's order, the content host being the service.
std::vector<std::shared_ptr<TranslationProviderFactory>> startUpFactories(
    const sandbox::SandboxService& service, const RecordedLogs& logs,
    const std::shared_ptr<const platform::URLSession>& session) {
  return {std::make_shared<RegionlessLocaleFallbackTranslationProviderFactory>(
              std::make_shared<OverriddenTranslationProviderFactory>(TranslationOverrides{})),
          std::make_shared<RegionlessLocaleFallbackTranslationProviderFactory>(
              std::make_shared<LocalTranslationProviderFactory>(std::make_shared<BundleLocator>())),
          std::make_shared<CDNProviderFactory>(
              logs.logger(), std::make_shared<URLSessionTranslationDataFetcher>(session),
              service.baseURL())};
}

TEST(ServiceTranslationsTest, EveryListedLanguageHasATextForEveryKeyTheKitShows) {
  platform::testing::ScopedEnvironment environment;
  environment.set("KIT_RESOURCES_PATH", std::nullopt);
  sandbox::SandboxService service;
  service.start();
  const auto session = std::make_shared<const platform::URLSession>();

  const std::vector<const KeyRead*> shown = keysTheKitShows();
  std::vector<std::string> shownKeys;
  for (const KeyRead* read : shown) shownKeys.push_back(read->key);
  // The English table was found: the leave alert's texts are among them.
  ASSERT_THAT(shownKeys,
              ::testing::IsSupersetOf({"common.generic.exit_title", "common.generic.exit_subtitle",
                                       "common.generic.cancel", "common.generic.exit"}));

  const auto [index, response] =
      session->data(*platform::URL::fromString(service.baseURL() + "/capture/i18n/index.json"));
  ASSERT_EQ(response.statusCode, 200);
  const auto languages = platform::JSONDecoder().decode<std::vector<std::string>>(index);
  ASSERT_FALSE(languages.empty());

  for (const std::string& language : languages) {
    SCOPED_TRACE(language);
    RecordedLogs logs{LoggerLabel::core};
    I18N i18n(
        startUpFactories(service, logs, session),
        std::make_shared<SupportedCorvaneLocalesProvider>(
            CorvaneLocale("en_US"), CorvaneLocale(language), defaultSDKLocale(),
            std::make_shared<testing::FixedPreferredLocalizations>(std::vector<std::string>{}),
            std::vector<CorvaneLocale>{}),
        defaultSDKLocale());
    ASSERT_EQ(i18n.displayedLocale({}).identifier(), CorvaneLocale(language).identifier());

    std::vector<std::string> missing;
    for (const KeyRead* read : shown) {
      const auto texts = i18n.moduleTranslations(moduleOf(read->key), {});
      if (!isText(read->read(texts), read->key)) missing.push_back(read->key);
    }
    EXPECT_THAT(missing, ::testing::IsEmpty());
    EXPECT_THAT(logs.messages(), ::testing::IsEmpty());
  }
}

}  // namespace
}  // namespace core
