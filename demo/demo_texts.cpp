#include "demo/demo_texts.h"

#include <algorithm>

namespace demo {

namespace {

constexpr std::string_view kPrefix = "welcome.demo.";

const DemoText* find(std::string_view key) {
  const auto& texts = demoTexts();
  const auto found = std::ranges::find(
      texts, key, [](const DemoText& text) { return std::string_view(text.key); });
  return found == texts.end() ? nullptr : &*found;
}

}  // namespace

const std::vector<DemoText>& demoTexts() {
  static const std::vector<DemoText> texts{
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
    if (!translated.empty() && translated != whole && translated != underscored) return translated;
  }
  // An unknown key shows itself, as the kit's do: the walk notes it.
  return text ? std::string(text->english) : whole;
}

bool DemoTexts::leftInEnglish(std::string_view text) const {
  return std::ranges::any_of(demoTexts(), [&](const DemoText& known) {
    return text == known.english && (*this)(known.key) != known.english;
  });
}

}  // namespace demo
