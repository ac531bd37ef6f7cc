// The cost of showing translated texts: one lookup through the translation
// chain as start-up builds it (the integrator's texts, the kit's bundles,
// the content host served by the local service on loopback), for a key the
// kit's English bundle answers, in the displayed locale en_US.
//
// Goal: twenty lookups (a screen's worth of texts) take under 1 % of a
// 60 Hz frame (16.7 ms), that is under about 8 us per lookup. The bundle
// source finds its folder on every lookup; its string table is parsed once
// and checked for changes. Those three file-system checks are measured
// alone beside it: they are the floor of a lookup.

#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Core/configuration/bundle_locator.h"
#include "Core/configuration/cdn_translation_provider.h"
#include "Core/configuration/i18n.h"
#include "Core/configuration/local_translation_provider.h"
#include "Core/configuration/overridden_translation_provider.h"
#include "Core/configuration/regionless_locale_fallback_translation_provider.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace {

using namespace core;
namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;

const std::array<std::string, 4> kKeys{
    "common.permissions.primer.video.title", "common.permissions.primer.video.subtitle",
    "common.permissions.primer.video.body", "common.permissions.primer.video.button_enable"};

// The content host's files for the run: it serves en_US, without these keys.
fs::path contentHostFolder() {
  const auto folder =
      fs::temp_directory_path() / ("translations-bench-" + std::to_string(::getpid()));
  fs::create_directories(folder / "common");
  std::ofstream(folder / "index.json") << R"(["en-US", "fr"])";
  std::ofstream(folder / "common" / "en_US.min.json")
      << R"({"common": {"generic": {"exit": "Exit"}}})";
  return folder;
}

void BM_ChainLookupEndingInTheBundle(benchmark::State& state) {
  const auto folder = contentHostFolder();
  sandbox::SandboxService service;
  service.setTranslationsFolder(folder.string());
  service.start();
  auto session = std::make_shared<const platform::URLSession>();

  I18N i18n(
      {std::make_shared<RegionlessLocaleFallbackTranslationProviderFactory>(
           std::make_shared<OverriddenTranslationProviderFactory>(
               TranslationOverrides{{"en", {{"common.generic.exit", "Leave"}}}})),
       std::make_shared<RegionlessLocaleFallbackTranslationProviderFactory>(
           std::make_shared<LocalTranslationProviderFactory>(std::make_shared<BundleLocator>())),
       std::make_shared<CDNProviderFactory>(
           nullptr, std::make_shared<URLSessionTranslationDataFetcher>(session),
           service.baseURL())},
      std::make_shared<SupportedCorvaneLocalesProvider>(
          CorvaneLocale("en_US"), CorvaneLocale("en_US"), defaultSDKLocale(),
          std::make_shared<BundlePreferredLocalizations>(platform::Bundle::main()),
          std::vector<CorvaneLocale>{}),
      defaultSDKLocale());
  const auto common = i18n.moduleTranslations("common", {});
  if (i18n.displayedLocale({}).identifier() != "en_US" || common->providers().size() != 3 ||
      common->getTranslation(kKeys[0]) == kKeys[0]) {
    state.SkipWithError("the chain is not the one measured");
    return;
  }

  std::size_t index = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(common->getTranslation(kKeys[index++ % kKeys.size()]));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perLookup = seconds / static_cast<double>(state.iterations());
  state.counters["twenty_lookups_percent_of_frame"] = 20 * perLookup / kFrameSeconds * 100;
  service.stop();
  fs::remove_all(folder);
}
BENCHMARK(BM_ChainLookupEndingInTheBundle);

// The floor under it: the three file-system checks every such lookup makes
// (the module's bundle, missing; the full bundle; its English table).
void BM_TheLookupsFileChecksAlone(benchmark::State& state) {
  const auto resources = platform::Bundle::kitResourcesPath().string();
  const std::array<std::string, 3> paths{
      resources + "/UmbrixTranslations_TranslationsCommonEn.bundle",
      resources + "/UmbrixTranslations_TranslationsFull.bundle",
      resources + "/UmbrixTranslations_TranslationsFull.bundle/en.lproj/Localizable.json"};
  struct stat status {};
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const auto& path : paths) benchmark::DoNotOptimize(::stat(path.c_str(), &status));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double perLookup = seconds / static_cast<double>(state.iterations());
  state.counters["twenty_lookups_percent_of_frame"] = 20 * perLookup / kFrameSeconds * 100;
}
BENCHMARK(BM_TheLookupsFileChecksAlone);

}  // namespace

BENCHMARK_MAIN();
