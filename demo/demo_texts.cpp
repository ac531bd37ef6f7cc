/*
 * Resolves the demo's texts by short key, from a translation lookup where there is one and from a
 * built-in English table otherwise. serviceDemoTexts picks a locale the service supports and wraps
 * its translation file in the lookup that a DemoTexts carries. The one-argument call operator asks
 * that lookup first and falls back to the table; the form with values fills placeholders in its
 * result. A missing translation thus costs one English text, not the whole screen.
 */
#include "demo/demo_texts.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "Core/configuration/cdn_translation_provider.h"
#include "Core/configuration/corvane_locale.h"
#include "Core/configuration/supported_corvane_locales_provider.h"
#include "Core/configuration/translation_data_fetching.h"
#include "platform/http/url_session.h"

namespace demo {

namespace {

// Goes before a key only when the translations are asked: "continue" becomes
// "welcome.demo.continue", while the table below holds the short form.
constexpr std::string_view kPrefix = "welcome.demo.";

// Null for an unknown key. The pointer leads into the static table, which never changes once
// built, so callers may keep it.
const DemoText* find(std::string_view key) {
  const auto& texts = demoTexts();
  const auto found = std::ranges::find(
      texts, key, [](const DemoText& text) { return std::string_view(text.key); });
  return found == texts.end() ? nullptr : &*found;
}

}  // namespace

const std::vector<DemoText>& demoTexts() {
  static const std::vector<DemoText> texts{
      // The start screen and its outcome line.
      {"start.title", "Identity verification demo"},
      {"start.body",
       "Runs the kit against the local service. The classic flow takes its steps from this "
       "application; the workflow flow takes them from the service (a document, then a face)."},
      {"start.classic", "Start the classic flow"},
      {"start.workflow", "Start the workflow flow"},
      {"start.last_outcome", "Last outcome"},
      {"start.no_run", "No run yet."},
      {"outcome.line", "Run {number}, {flow}: {outcome}"},
      {"outcome.classic", "classic"},
      {"outcome.workflow", "workflow"},
      {"outcome.starting", "starting"},
      {"outcome.complete", "complete"},
      {"outcome.error", "error"},
      {"outcome.exited", "exited"},
      {"outcome.not_started", "not started: {reason}"},
      {"outcome.unreachable", "the service at {service} cannot be reached"},
      {"outcome.no_token", "the service at {service} gave no token (HTTP {status})"},
      {"continue", "Continue"},
      {"country.title", "Where was your document issued?"},
      {"country.subtitle", "Choose the country shown on your document."},
      {"country.section", "Countries"},
      {"country.search", "Search countries"},
      {"country.clear", "Clear search"},
      {"country.no_match", "No country matches your search."},
      {"country.names.at", "Austria"},
      {"country.names.be", "Belgium"},
      {"country.names.fr", "France"},
      {"country.names.de", "Germany"},
      {"country.names.it", "Italy"},
      {"country.names.nl", "Netherlands"},
      {"country.names.es", "Spain"},
      {"country.names.ch", "Switzerland"},
      {"camera.title", "Check your camera"},
      {"camera.body", "The picture below comes from your camera. Once it shows, you can continue."},
      {"sheet.title", "All set"},
      {"sheet.body_picture",
       "Your document's country is chosen and your camera's picture came through. You can go "
       "on."},
      {"sheet.body_no_picture",
       "Your document's country is chosen, but no picture came from the camera. You can go on."},
      {"sheet.done", "Done"},
      // The hosted pages hold these in English too (demo-pages/bridge.html).
      {"page.document.title", "Sample document"},
      {"page.document.body", "A sample passport stands in for the camera. Nothing is recorded."},
      {"page.face.title", "Sample selfie"},
      {"page.face.body", "A drawn face stands in for the camera. Nothing is recorded."},
      {"page.sending", "Sending the sample…"},
      {"page.automatic", "Continuing by itself…"},
  };
  return texts;
}

std::string DemoTexts::operator()(std::string_view key) const {
  const DemoText* text = find(key);
  const std::string whole = std::string(kPrefix) + std::string(key);
  if (translate_) {
    std::string translated = translate_(whole);
    // The bundle's table gives a key it lacks back with "_" for ".".
    std::string underscored = whole;
    std::ranges::replace(underscored, '.', '_');
    // An empty reply or the key itself, dotted or underscored, counts as missing:
    // "welcome_demo_sheet_title" for "sheet.title" leads to the English "All set".
    if (!translated.empty() && translated != whole && translated != underscored) return translated;
  }
  // An unknown key shows itself, as the kit's do: the walk notes it.
  return text ? std::string(text->english) : whole;
}

std::string DemoTexts::operator()(
    std::string_view key,
    const std::vector<std::pair<std::string_view, std::string>>& values) const {
  std::string text = (*this)(key);
  // Pairs are filled in the order given, each at its first occurrence only, and a name the text
  // lacks is skipped. With number 2, "Run {number}, {flow}: {outcome}" becomes "Run 2, {flow}:
  // {outcome}" before the next pair. Later pairs also search the values already put in, so free
  // text belongs last, as the outcome does in DemoRuns::line.
  for (const auto& [name, value] : values) {
    const std::string placeholder = "{" + std::string(name) + "}";
    if (const auto at = text.find(placeholder); at != std::string::npos)
      text.replace(at, placeholder.size(), value);
  }
  return text;
}

// Compares with whole table entries, so a text whose placeholders were filled does not match. A
// word that is the same in both languages is not reported, since its lookup gives the English as
// well.
bool DemoTexts::leftInEnglish(std::string_view text) const {
  return std::ranges::any_of(demoTexts(), [&](const DemoText& known) {
    return text == known.english && (*this)(known.key) != known.english;
  });
}

DemoTexts serviceDemoTexts(const std::string& service, const std::string& language) {
  platform::URLSessionConfiguration configuration;
  // As the demo's other requests: a service that never answers ends in English.
  configuration.timeoutIntervalForRequest = std::chrono::seconds(10);
  configuration.timeoutIntervalForResource = std::chrono::seconds(10);
  const core::CDNProviderFactory content(
      nullptr,
      std::make_shared<core::URLSessionTranslationDataFetcher>(
          std::make_shared<const platform::URLSession>(configuration)),
      service);
  const core::CorvaneLocale wanted =
      language.empty() ? core::deviceLocale() : core::CorvaneLocale(language);
  std::vector<core::CorvaneLocale> candidates{wanted};
  // The bare language is the second choice: for "de-AT", "de" is tried when the full locale is not
  // supported.
  if (const auto alone = wanted.languageCode()) candidates.emplace_back(*alone);
  for (const auto& candidate : candidates) {
    if (!content.isLocaleSupported(candidate, {})) continue;
    const std::shared_ptr<core::TranslationProviding> file = content.create("welcome", candidate);
    file->initialise({});
    // The lambda shares ownership of the file, which therefore lives as long as the texts do. A
    // key the file lacks comes back unchanged, which the call operator takes as missing and
    // answers in English.
    return DemoTexts(
        [file](const std::string& key) { return file->getTranslation(key).value_or(key); },
        candidate.identifier());
  }
  return DemoTexts();
}

}  // namespace demo
