#pragma once
// The demo's own texts, its hosted pages' included. English is here; the
// other languages are in the content host's file of the module the demo
// runs as ("welcome"), read through the kit's translations as the kit's own
// texts are. A text the displayed language lacks shows in English, never
// as its key.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace demo {

struct DemoText {
  // Without the "welcome.demo." its file nests it under.
  const char* key;
  const char* english;
};

// Every text of the demo, in the order of the screens.
const std::vector<DemoText>& demoTexts();

class DemoTexts {
 public:
  // The displayed language's text of a whole key, or the key itself (as is,
  // or with "_" for ".") when it has none, as the kit's translations answer.
  // None: English.
  using Translate = std::function<std::string(const std::string& key)>;
  // `language` is the displayed one ("de", "fr_CA"); empty: English.
  explicit DemoTexts(Translate translate = {}, std::string language = {})
      : translate_(std::move(translate)), language_(std::move(language)) {}

  const std::string& language() const { return language_; }

  // The text of a key ("country.title") in the displayed language.
  std::string operator()(std::string_view key) const;
  // The same with each "{name}" of the text replaced by its value.
  std::string operator()(std::string_view key,
                         const std::vector<std::pair<std::string_view, std::string>>& values) const;
  // Whether `text` is the English of one of the demo's texts that the
  // displayed language says otherwise: left untranslated on screen.
  bool leftInEnglish(std::string_view text) const;

 private:
  Translate translate_;
  std::string language_;
};

// The demo's texts in `language` ("de", "fr-CA"; empty: the process's
// locale, as the kit takes it) from the service's file of the demo's
// module, in the locale or its language alone, whichever the service lists
// first; English when it lists neither or cannot be reached. Blocks on the
// service: not on the main thread.
DemoTexts serviceDemoTexts(const std::string& service, const std::string& language);

}  // namespace demo
