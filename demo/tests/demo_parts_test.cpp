// The demo's own parts, headless: its native module opens a real classic run
// against the demo service and the walker takes it to onComplete, in English
// and in each language the service lists, with no text of the demo left in
// English; the walker sees the screen on top, waits for it to rest and be
// painted, names what it expected and what it found, and notes translation
// keys and English texts on screen; Continue on the camera screen waits for
// the preview's first frame; the country list follows the language's
// collation; a title wraps between words; the start screen starts the
// flows, shows the last outcome, speaks the language the demo is given,
// starts no run with the service down, goes on while the service holds a
// start's token (no second run meanwhile) and starts its texts at one margin.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Core/assembly/shared_container.h"
#include "Core/assembly/tests/start_up_test_support.h"
#include "Core/configuration/cdn_translation_provider.h"
#include "Core/configuration/translation_data_fetching.h"
#include "demo/collation.h"
#include "demo/demo_module.h"
#include "demo/demo_runs.h"
#include "demo/demo_walk.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/demo_kit.h"
#include "platform/coding/json_decoder.h"
#include "platform/dispatch/main_queue.h"
#include "platform/http/url_session.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/controls.h"
#include "platform/ui/input/window_inspector.h"
#include "platform/ui/inspector.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"
#include "platform/ui/text/text_measurer.h"
#include "platform/ui/text_view.h"
#include "public-api/classic_parameters.h"
#include "tests/support/loopback_port.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/demo_service.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace demo {
namespace {

using namespace std::chrono_literals;
namespace controllers = platform::ui::controllers;
namespace ui = platform::ui;

constexpr auto kPatience = 20s;

bool pumpUntil(const std::function<bool()>& condition) {
  return platform::MainQueue::runUntil(condition, kPatience);
}

std::shared_ptr<controllers::Window> windowShowing(
    std::shared_ptr<controllers::ViewController> root) {
  auto window = std::make_shared<controllers::Window>();
  window->setFrame({0, 0, 430, 860});
  window->setRootViewController(std::move(root));
  window->makeKeyAndVisible();
  window->layoutIfNeeded();
  return window;
}

std::optional<Located> laidOutAndLocated(controllers::Window& window, std::string_view id) {
  window.layoutIfNeeded();
  return locate(window, id);
}

// Taps the element `id` as a finger does; false when it is not there or no
// action ran.
bool tapped(controllers::Window& window, std::string_view id) {
  const auto element = laidOutAndLocated(window, id);
  return element && ui::Inspector(element->tree).tap(*element->node);
}

// The start screen's last outcome line; empty while it shows none.
std::string outcomeLine(controllers::Window& window) {
  const auto outcome = laidOutAndLocated(window, kLastOutcomeIdentifier);
  return outcome ? ui::textContent(*outcome->node) : std::string();
}

TEST(DemoModule, WalksItsScreensOnAClassicRunAndTheSheetsButtonCompletesIt) {
  sandbox::DemoService service;
  service.start();
  const auto flow = service.makeFlow("classic");
  auto camera = std::make_shared<SyntheticCamera>();
  auto manager = std::make_shared<platform::di::ContainerManager>();
  auto container = std::make_shared<core::SharedContainer>(manager);
  const auto module = registerDemoModule(camera);

  core::testing::CallbackRecorder recorded;
  auto presenter = std::make_shared<controllers::ViewController>();
  const auto window = windowShowing(presenter);
  auto root = container->startSDK(
      std::make_shared<portica::ClassicParameters>(
          flow->token, std::vector{core::start_up_testing::welcome()}, portica::Configuration{}),
      recorded.callbacks());
  presenter->present(root, false);

  InspectorHand hand(*window);
  ScreenWalker walker(
      *window, hand, demoScreens(),
      {kPatience,
       {},
       [&] { return recorded.received().empty() ? std::string() : "the run ended early"; },
       {}});
  std::vector<std::string> screens;
  walkDemoModule(walker, [&](const std::string& name) { screens.push_back(name); });
  EXPECT_EQ(screens,
            (std::vector<std::string>{"selection", "search", "primer", "camera", "sheet"}));
  EXPECT_EQ(walker.problems(), std::vector<std::string>{});
  EXPECT_EQ(module->chosenCountry(), "de");

  ASSERT_TRUE(pumpUntil([&] { return !recorded.received().empty(); }));
  EXPECT_EQ(recorded.received(), std::vector<std::string>{"complete []"});
  EXPECT_EQ(service.flows().front().reached, std::vector<std::string>{"configuration"});
  EXPECT_TRUE(pumpUntil([&] { return !laidOutAndLocated(*window, kContinueIdentifier); }))
      << "the sheet and the module's screen are gone";
  container.reset();
  manager->reset();
}

// Texts in the window, in tree order, with the nodes that show them.
std::vector<platform::ui::Node*> textsIn(const std::shared_ptr<ui::ViewTree>& tree) {
  return ui::Inspector(tree).findAll("Text");
}

bool showsText(controllers::Window& window, const std::string& text) {
  window.layoutIfNeeded();
  const auto title = locate(window, "title");
  if (!title) return false;
  for (auto* node : textsIn(title->tree)) {
    if (ui::textContent(*node) == text) return true;
  }
  return false;
}

struct LanguageRow {
  std::string name;
  // The integrator's choice; empty: the kit's default.
  std::string language;
  // What the selection's title and the sheet's button say.
  std::string title;
  std::string done;
  // The country names on the selection, in their order.
  std::vector<std::string> countries;
  // A word of the title that wraps whole or not at all.
  std::string unbroken = {};
};

// The texts shown that are among `names`, in the order they first show
// (what a screen reader reads follows what is drawn).
std::vector<std::string> shownAmong(const std::vector<std::string>& shown,
                                    const std::vector<std::string>& names) {
  std::vector<std::string> found;
  for (const auto& text : shown) {
    if (std::ranges::count(names, text) && !std::ranges::count(found, text)) found.push_back(text);
  }
  return found;
}

// Where the lines of a text start when the measurer sets it within
// `width`, as byte offsets into it: the first character the measurer finds
// on each row of points, left to right.
std::set<std::size_t> lineStarts(const ui::TextMeasurer& measurer, const std::string& text,
                                 const ui::TextStyle& style, double width) {
  const double height = measurer.measure(text, style, width).height;
  std::set<std::size_t> starts;
  for (double y = 0.5; y < height; ++y) {
    for (double x = 0.5; x < width; ++x) {
      if (const auto at = measurer.characterAt(text, style, width, {x, y})) {
        starts.insert(*at);
        break;
      }
    }
  }
  return starts;
}

// The title's wrapping, read off its laid-out text: where its lines start
// at its frame's width, and at the width just short of its line up to the
// end of a word that must wrap whole.
struct TitleLines {
  std::set<std::size_t> shown;
  std::set<std::size_t> wordPushedOn;
};

TitleLines titleLines(ui::Node& node, const std::string& unbroken) {
  const auto& state = node.retained<ui::TextViewImpl::TextState>();
  const auto& measurer = node.tree().measurer();
  TitleLines lines{lineStarts(measurer, state.text, state.style, node.frame().width), {}};
  if (const auto word = state.text.find(unbroken); !unbroken.empty() && word != std::string::npos) {
    const auto throughWord = state.text.substr(0, word + unbroken.size());
    const double width = measurer.measure(throughWord, state.style, std::nullopt).width - 1;
    lines.wordPushedOn = lineStarts(measurer, state.text, state.style, width);
  }
  return lines;
}

// Where lines start inside `word` at `offset` of `text`, as "…|…" marks.
std::vector<std::string> breaksInside(const std::set<std::size_t>& starts, const std::string& text,
                                      std::size_t offset, const std::string& word) {
  std::vector<std::string> breaks;
  for (const auto start : starts) {
    if (start > offset && start < offset + word.size())
      breaks.push_back(text.substr(offset, start - offset) + "|" +
                       text.substr(start, offset + word.size() - start));
  }
  return breaks;
}

// A classic run against the demo service as content host, in a language.
class DemoModuleInALanguage : public ::testing::TestWithParam<LanguageRow>,
                              protected testing::DemoKit {
 protected:
  void TearDown() override { stopKit(); }
};

TEST_P(DemoModuleInALanguage, ShowsEachOfItsTextsInTheRunsLanguage) {
  const auto& row = GetParam();
  startService();
  const auto flow = service.makeFlow("classic");
  portica::Configuration configuration;
  if (!row.language.empty())
    configuration.localisation = portica::Localisation{row.language, {}, {}};
  auto presenter = std::make_shared<controllers::ViewController>();
  const auto window = windowShowing(presenter);
  presenter->present(
      container->startSDK(
          std::make_shared<portica::ClassicParameters>(
              flow->token, std::vector{core::start_up_testing::welcome()}, configuration),
          recorded.callbacks()),
      false);

  InspectorHand hand(*window);
  ScreenWalker::Options options{
      kPatience,
      {},
      [&] { return recorded.received().empty() ? std::string() : "the run ended early"; },
      {}};
  options.leftInEnglish = [this](std::string_view text) {
    return module->texts().leftInEnglish(text);
  };
  ScreenWalker walker(*window, hand, demoScreens(), options);
  walker.setContext(" in " + row.name);
  std::map<std::string, std::vector<std::string>> texts;
  // The title's lines as the 430 point window wraps it.
  std::optional<TitleLines> lines;
  walkDemoModule(walker, [&](const std::string& name) {
    texts[name] = shownScreen(*window).texts();
    if (name != "selection") return;
    const auto title = locate(*window, "title");
    for (auto* node : title ? textsIn(title->tree) : std::vector<ui::Node*>{}) {
      if (ui::textContent(*node) == row.title) lines = titleLines(*node, row.unbroken);
    }
  });
  EXPECT_EQ(walker.problems(), std::vector<std::string>{});
  EXPECT_THAT(texts["selection"], ::testing::Contains(row.title));
  ASSERT_TRUE(lines.has_value()) << "no title on the selection";
  EXPECT_GT(lines->shown.size(), 1u) << "the title does not wrap at the window's width";
  if (!row.unbroken.empty()) {
    const auto word = row.title.find(row.unbroken);
    ASSERT_NE(word, std::string::npos);
    EXPECT_THAT(breaksInside(lines->shown, row.title, word, row.unbroken), ::testing::IsEmpty());
    // Where the line through it is too narrow for it, it goes on to the
    // next line whole.
    EXPECT_THAT(lines->wordPushedOn, ::testing::Contains(word))
        << "\"" << row.unbroken << "\" does not start a line where its own does not hold it";
    EXPECT_THAT(breaksInside(lines->wordPushedOn, row.title, word, row.unbroken),
                ::testing::IsEmpty());
  }
  EXPECT_EQ(shownAmong(texts["selection"], row.countries), row.countries)
      << "the countries in the order of the language";
  EXPECT_THAT(texts["sheet"], ::testing::Contains(row.done));
  EXPECT_EQ(module->chosenCountry(), "de") << "the search found Germany by its name shown";
  ASSERT_TRUE(pumpUntil([&] { return !recorded.received().empty(); }));
  EXPECT_EQ(recorded.received(), std::vector<std::string>{"complete []"});
}

// French and Canadian French order them alike.
const std::vector<std::string> kFrenchCountries{"Allemagne", "Autriche", "Belgique", "Espagne",
                                                "France",    "Italie",   "Pays-Bas", "Suisse"};

INSTANTIATE_TEST_SUITE_P(
    Languages, DemoModuleInALanguage,
    ::testing::Values(LanguageRow{"English",
                                  "",
                                  "Where was your document issued?",
                                  "Done",
                                  {"Austria", "Belgium", "France", "Germany", "Italy",
                                   "Netherlands", "Spain", "Switzerland"}},
                      LanguageRow{"German",
                                  "de",
                                  "Wo wurde Ihr Dokument ausgestellt?",
                                  "Fertig",
                                  {"Belgien", "Deutschland", "Frankreich", "Italien", "Niederlande",
                                   "Österreich", "Schweiz", "Spanien"}},
                      // Non-breaking hyphens: "a-t-il" stays on one line.
                      LanguageRow{"French", "fr",
                                  "Où votre document a\u2011t\u2011il été délivré ?", "Terminé",
                                  kFrenchCountries, "a\u2011t\u2011il"},
                      LanguageRow{"CanadianFrench", "fr-CA",
                                  "Où votre document a\u2011t\u2011il été délivré?", "Terminé",
                                  kFrenchCountries, "a\u2011t\u2011il"}),
    kit::testing::RowName());

// The service's files against the demo's English table, read as the kit
// reads them: a text the file lacks would show in English.
TEST(DemoTexts, EachLanguageTheServiceListsHasATextForEachOfThem) {
  sandbox::DemoService service;
  service.start();
  const auto session = std::make_shared<const platform::URLSession>();
  const auto [index, response] =
      session->data(*platform::URL::fromString(service.baseURL() + "/capture/i18n/index.json"));
  ASSERT_EQ(response.statusCode, 200);
  const auto languages = platform::JSONDecoder().decode<std::vector<std::string>>(index);
  ASSERT_FALSE(languages.empty());
  const core::CDNProviderFactory content(
      nullptr, std::make_shared<core::URLSessionTranslationDataFetcher>(session),
      service.baseURL());
  for (const auto& language : languages) {
    const auto file = content.create("welcome", core::CorvaneLocale(language));
    file->initialise({});
    for (const auto& text : demoTexts()) {
      const auto found = file->getTranslation(std::string("welcome.demo.") + text.key);
      EXPECT_TRUE(found && !found->empty()) << language << ": " << text.key;
    }
  }
}

// A few of the demo's texts in German, answered as the kit's translations
// answer them.
DemoTexts germanTexts() {
  const std::map<std::string, std::string> german{
      {"welcome.demo.country.title", "Wo wurde Ihr Dokument ausgestellt?"},
      {"welcome.demo.country.names.at", "Österreich"},
      {"welcome.demo.country.names.de", "Deutschland"},
      {"welcome.demo.country.names.fr", "France"}};
  return DemoTexts(
      [german](const std::string& key) {
        const auto found = german.find(key);
        if (found != german.end()) return found->second;
        // As the bundle's table answers a key it lacks.
        std::string underscored = key;
        std::ranges::replace(underscored, '.', '_');
        return key.ends_with("done") ? underscored : key;
      },
      "de");
}

TEST(DemoTexts, AreTheLanguagesWithEnglishWhereItHasNone) {
  const DemoTexts texts = germanTexts();
  EXPECT_EQ(texts("country.title"), "Wo wurde Ihr Dokument ausgestellt?");
  EXPECT_EQ(texts("sheet.done"), "Done") << "English where the language has no text";
  EXPECT_EQ(texts("no.such.text"), "welcome.demo.no.such.text") << "a key unknown shows itself";
  EXPECT_EQ(DemoTexts()("country.title"), "Where was your document issued?");

  struct Row {
    std::string text;
    bool left;
  };
  for (const auto& row : std::vector<Row>{{"Where was your document issued?", true},
                                          {"Germany", true},
                                          {"Wo wurde Ihr Dokument ausgestellt?", false},
                                          // The same in both.
                                          {"France", false},
                                          // No text of the language: English is right.
                                          {"Done", false},
                                          {"Checkout", false}}) {
    EXPECT_EQ(texts.leftInEnglish(row.text), row.left) << row.text;
  }
  EXPECT_FALSE(DemoTexts().leftInEnglish("Where was your document issued?"));
}

TEST(DemoModule, ContinueOnTheCameraScreenWaitsForThePreviewsFirstFrame) {
  sandbox::DemoService service;
  service.start();
  const auto flow = service.makeFlow("classic");
  // Feeds nothing by itself: the frames come when the test sends them.
  auto camera = std::make_shared<SyntheticCamera>(std::chrono::hours(1));
  auto manager = std::make_shared<platform::di::ContainerManager>();
  auto container = std::make_shared<core::SharedContainer>(manager);
  const auto module = registerDemoModule(camera);
  core::testing::CallbackRecorder recorded;
  auto presenter = std::make_shared<controllers::ViewController>();
  const auto window = windowShowing(presenter);
  presenter->present(
      container->startSDK(std::make_shared<portica::ClassicParameters>(
                              flow->token, std::vector{core::start_up_testing::welcome()},
                              portica::Configuration{}),
                          recorded.callbacks()),
      false);

  const auto onCameraScreen = [&] {
    return laidOutAndLocated(*window, kCameraPreviewIdentifier).has_value();
  };
  // The walk stops once the camera screen shows: its Continue is the test's.
  InspectorHand hand(*window);
  ScreenWalker walker(
      *window, hand, demoScreens(),
      {kPatience, {}, [&] { return onCameraScreen() ? "on the camera screen" : ""; }, {}});
  std::vector<std::string> screens;
  EXPECT_THROW(walkDemoModule(walker, [&](const std::string& name) { screens.push_back(name); }),
               WalkFailure);
  EXPECT_EQ(screens, (std::vector<std::string>{"selection", "search", "primer"}));
  ASSERT_TRUE(
      pumpUntil([&] { return onCameraScreen() && controllers::runningAnimations().empty(); }));
  const auto tapContinue = [&] { return tapped(*window, kContinueIdentifier); };
  EXPECT_FALSE(tapContinue()) << "Continue under a black preview";

  // The session starts with the screen: frames until one gets through.
  ASSERT_TRUE(pumpUntil([&] {
    camera->device()->emitVideoFrames(1);
    return tapContinue();
  })) << "Continue never took a tap after frames came";
  EXPECT_TRUE(pumpUntil([&] { return showsText(*window, allSetBody(1)); }))
      << "the sheet says the picture came";
  EXPECT_TRUE(recorded.received().empty()) << ::testing::PrintToString(recorded.received());
  container.reset();
  manager->reset();
}

TEST(DemoModule, TheSheetSaysWhetherTheCamerasPictureCame) {
  EXPECT_EQ(allSetBody(1), allSetBody(30));
  EXPECT_NE(allSetBody(0), allSetBody(1));
  EXPECT_NE(allSetBody(0).find("no picture came"), std::string::npos) << allSetBody(0);
  EXPECT_NE(allSetBody(1).find("picture came through"), std::string::npos) << allSetBody(1);
}

TEST(DemoModule, FindsCountriesByAnyPartOfTheirNameIgnoringCase) {
  struct Row {
    std::string query;
    std::vector<std::string> codes;
    DemoTexts texts = DemoTexts();
  };
  const std::vector<Row> rows{
      {"", {"at", "be", "fr", "de", "it", "nl", "es", "ch"}},
      {"ger", {"de"}},
      {"GER", {"de"}},
      {"an", {"fr", "de", "nl", "ch"}},
      {" ", {}},
      {"xyz", {}},
      // Case ignored beyond ASCII.
      {"ÖST", {"at"}, germanTexts()},
      // Found by the name shown.
      {"deu", {"de"}, germanTexts()},
  };
  for (const auto& row : rows) {
    std::vector<std::string> codes;
    for (const auto& country : countriesMatching(row.query, row.texts)) {
      codes.emplace_back(country.code);
    }
    EXPECT_EQ(codes, row.codes) << "query \"" << row.query << "\"";
  }
}

// Names sorted as each language sorts them: accented letters with their
// base letters, not after "Z" as their bytes would; the language chosen
// settles the rest (Canadian French weighs the last accent first).
TEST(Collation, SortsAsTheLanguageDoes) {
  struct Row {
    std::string language;
    std::vector<std::string> names;
    std::vector<std::string> sorted;
  };
  const std::vector<Row> rows{
      {"de",
       {"Spanien", "Österreich", "Polen", "Oman"},
       {"Oman", "Österreich", "Polen", "Spanien"}},
      {"fr",
       {"Estonie", "Équateur", "Espagne", "Égypte"},
       {"Égypte", "Équateur", "Espagne", "Estonie"}},
      {"fr", {"Île Maurice", "Irlande", "Islande"}, {"Île Maurice", "Irlande", "Islande"}},
      {"fr", {"côté", "côte", "coté", "cote"}, {"cote", "coté", "côte", "côté"}},
      {"fr_CA", {"côté", "côte", "coté", "cote"}, {"cote", "côte", "coté", "côté"}},
      {"fr-CA", {"côté", "côte", "coté", "cote"}, {"cote", "côte", "coté", "côté"}},
      // Neither a language nor one ICU knows: the order common to all.
      {"", {"Zambia", "Åland", "Angola"}, {"Åland", "Angola", "Zambia"}},
      {"xx", {"Zambia", "Åland", "Angola"}, {"Åland", "Angola", "Zambia"}},
  };
  for (const auto& row : rows) {
    auto names = row.names;
    const Collation collation(row.language);
    std::ranges::sort(names,
                      [&](const std::string& a, const std::string& b) { return collation(a, b); });
    EXPECT_EQ(names, row.sorted) << "in \"" << row.language << "\"";
  }
}

TEST(DemoModule, OffersTheCountriesInTheOrderOfTheDisplayedLanguage) {
  sandbox::DemoService service;
  service.start();
  struct Row {
    std::string language;
    std::vector<std::string> codes;
  };
  const std::vector<Row> rows{
      // Österreich among the O's, not after Spanien.
      {"de", {"be", "de", "fr", "it", "nl", "at", "ch", "es"}},
      {"fr", {"de", "at", "be", "es", "fr", "it", "nl", "ch"}},
      {"fr_CA", {"de", "at", "be", "es", "fr", "it", "nl", "ch"}},
  };
  for (const auto& row : rows) {
    std::vector<std::string> codes;
    for (const auto& country :
         documentCountries(serviceDemoTexts(service.baseURL(), row.language))) {
      codes.push_back(country.code);
    }
    EXPECT_EQ(codes, row.codes) << row.language;
  }
}

// A screen with one button of the identifier over the whole window.
std::shared_ptr<controllers::HostingController> screenWithButton(const std::string& id) {
  return std::make_shared<controllers::HostingController>(
      ui::VStack({ui::Spacer(), ui::Button("Go", [] {}).accessibilityIdentifier(id)}));
}

TEST(ScreenWalker, SeesTheScreenOnTopAndFindsItsElements) {
  const auto below = screenWithButton("go");
  const auto window = windowShowing(below);
  const auto first = laidOutAndLocated(*window, "go");
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->tree, below->tree());
  EXPECT_FALSE(laidOutAndLocated(*window, "missing").has_value());
  EXPECT_EQ(shownScreen(*window).controller, below);

  const auto above = screenWithButton("go");
  above->setModalPresentationStyle(controllers::ModalPresentationStyle::fullScreen);
  below->present(above, false);
  ASSERT_TRUE(pumpUntil([&] {
    const auto found = laidOutAndLocated(*window, "go");
    return found && found->tree == above->tree();
  })) << "the presented screen's button is the one on top";
  const auto shown = shownScreen(*window);
  EXPECT_EQ(shown.controller, above);
  EXPECT_EQ(shown.presentation, above);
  EXPECT_EQ(shown.locate("go")->tree, above->tree());

  above->view()->setHidden(true);
  EXPECT_FALSE(laidOutAndLocated(*window, "go").has_value())
      << "a hidden screen has nothing to find, and what the full-screen presentation covers "
         "takes no tap";
  EXPECT_EQ(shownScreen(*window).page, nullptr);
}

// A walker over a window that knows the start screen and a screen with a
// "go" button; paints are counted when a test asks for them.
class WalkerTest : public ::testing::Test {
 protected:
  void TearDown() override { ui::setScreenMarkObserver({}); }

  ScreenWalker walker(std::chrono::milliseconds limit = kPatience) {
    return ScreenWalker(
        *window, hand,
        {{"the go screen",
          [](const ShownScreen& screen) { return screen.locate("go").has_value(); }},
         {"the start screen",
          [](const ShownScreen& screen) {
            return screen.locate(kStartClassicIdentifier).has_value();
          }}},
        {limit, paintedFrames, interruption, {}});
  }

  // Paints a frame on the main queue's next turn whenever the screen is
  // marked, as the desktop window does; `painting` sees each.
  void countPaints(std::function<void()> painting) {
    paintedFrames = [this] { return paints; };
    ui::takeNeedsDisplay();
    ui::setScreenMarkObserver([this, painting] {
      platform::mainQueue()->async([this, painting] {
        ui::takeNeedsDisplay();
        ++paints;
        painting();
      });
    });
  }

  StartScreen start{[](Flow) {}};
  std::shared_ptr<controllers::Window> window = windowShowing(start.controller());
  InspectorHand hand{*window};
  int paints = 0;
  std::function<int()> paintedFrames;
  std::function<std::string()> interruption;
};

TEST_F(WalkerTest, WaitsForTheScreenToRestAndBePaintedBeforeItCounts) {
  const auto next = screenWithButton("go");
  bool paintedAtRest = false;
  countPaints([&] {
    const auto shown = shownScreen(*window);
    paintedAtRest = paintedAtRest || (shown.controller == next && unrest(shown).empty());
  });
  next->setModalPresentationStyle(controllers::ModalPresentationStyle::fullScreen);
  start.controller()->present(next, true);
  auto walk = walker();
  const auto shown = walk.waitFor("the go screen");
  EXPECT_EQ(shown.controller, next);
  EXPECT_EQ(unrest(shown), "");
  EXPECT_TRUE(controllers::runningAnimations().empty()) << "the presentation has ended";
  EXPECT_EQ(next->appearance(), controllers::ViewController::Appearance::appeared);
  EXPECT_TRUE(paintedAtRest) << "a frame was painted once it was at rest";
}

TEST_F(WalkerTest, FailsNamingTheScreenItExpectedAndTheOneItFound) {
  // The screen never comes: the limit only ends the wait.
  auto walk = walker(std::chrono::milliseconds(50));
  walk.setContext(" of the classic flow");
  try {
    walk.waitFor("the go screen");
    ADD_FAILURE() << "the go screen never shows";
  } catch (const WalkFailure& failure) {
    EXPECT_STREQ(failure.what(),
                 "gave up waiting for the go screen of the classic flow after 0.05 s: the window "
                 "shows the start screen, at rest");
  }

  const auto next = screenWithButton("go");
  next->setModalPresentationStyle(controllers::ModalPresentationStyle::fullScreen);
  start.controller()->present(next, false);
  try {
    walk.waitFor(
        "the go screen", [](const ShownScreen&) { return false; }, "its title");
    ADD_FAILURE() << "the go screen never gets its title";
  } catch (const WalkFailure& failure) {
    EXPECT_STREQ(failure.what(),
                 "gave up waiting for the go screen with its title of the classic flow after "
                 "0.05 s: the window shows the go screen, at rest");
  }
}

TEST_F(WalkerTest, StopsAtOnceWithTheReasonWhenTheRunCannotGoOn) {
  interruption = [] { return std::string("the run ended with an error"); };
  auto walk = walker();
  try {
    walk.waitFor("the go screen");
    ADD_FAILURE() << "the walk went on";
  } catch (const WalkFailure& failure) {
    EXPECT_STREQ(failure.what(),
                 "the run ended with an error while the walk waited for the go screen");
  }
}

TEST_F(WalkerTest, NotesEachTranslationKeyOnAScreenItWaitedFor) {
  const auto keys = std::make_shared<controllers::HostingController>(ui::VStack({
      ui::Text("common.generic.exit_title"),
      ui::Button("permissions.primer.video.button_enable", [] {}).accessibilityIdentifier("go"),
      ui::Text("Done."),
  }));
  auto close = std::make_shared<controllers::BarButtonItem>(std::nullopt, "close", [] {});
  close->setAccessibilityLabel("common.generic.exit");
  keys->navigationItem().setRightBarButtonItem(close);
  const auto navigation = std::make_shared<controllers::NavigationController>();
  navigation->setViewControllers({keys}, false);
  navigation->setModalPresentationStyle(controllers::ModalPresentationStyle::fullScreen);
  start.controller()->present(navigation, false);
  auto walk = walker();
  walk.setContext(" in de");
  walk.waitFor("the go screen");
  EXPECT_EQ(walk.problems(),
            (std::vector<std::string>{
                "the go screen in de shows the translation key \"common.generic.exit_title\" "
                "instead of its text",
                "the go screen in de shows the translation key "
                "\"permissions.primer.video.button_enable\" instead of its text",
                "the go screen in de shows the translation key \"common.generic.exit\" instead "
                "of its text"}));
}

TEST(ScreenWalker, TellsTranslationKeysFromTexts) {
  struct Row {
    std::string text;
    bool key;
  };
  const std::vector<Row> rows{
      {"common.generic.exit_title", true},
      {"  common.permissions.primer.video.title\n", true},
      {"retry.headline.default", true},
      {"waiting_1.title", true},
      {"All set", false},
      {"Done.", false},
      {"e.g. a passport", false},
      {"Version 4.6.0", false},
      {"4.6.0", false},
      {"Common.Generic.Exit", false},
      {"common..exit", false},
      {"common", false},
      {"", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(looksLikeTranslationKey(row.text), row.key) << "\"" << row.text << "\"";
  }
}

TEST(StartScreen, StartsEachFlowAndShowsTheLastOutcome) {
  std::vector<std::string> started;
  StartScreen screen([&](Flow flow) { started.push_back(flowName(flow)); });
  const auto window = windowShowing(screen.controller());
  for (const char* id : {kStartWorkflowIdentifier, kStartClassicIdentifier}) {
    ASSERT_TRUE(tapped(*window, id)) << id;
  }
  EXPECT_EQ(started, (std::vector<std::string>{"workflow", "classic"}));

  screen.setOutcome("classic: complete");
  EXPECT_TRUE(pumpUntil([&] { return outcomeLine(*window) == "classic: complete"; }));
}

struct StartScreenRow {
  std::string name;
  // What the demo is given ("--language").
  std::string language;
  // The screen's title, its classic button and its line before any run.
  std::string title;
  std::string classic;
  std::string noRun;
  // The line while the run starts and once the person left it.
  std::string starting;
  std::string exited;
};

class DemoRunsInALanguage : public ::testing::TestWithParam<StartScreenRow>,
                            protected testing::DemoKit {
 protected:
  void TearDown() override { stopKit(); }
};

// The start screen in the demo's language, and its outcome line through a
// run started from it and left through the kit's exit and its alert's
// Leave, tapped through the window's input.
TEST_P(DemoRunsInALanguage, ShowsTheStartScreenAndTheOutcomeLineInIt) {
  const auto& row = GetParam();
  startService();
  const auto runs = std::make_shared<DemoRuns>(service.baseURL(), kitStart(false));
  runs->loadTexts(row.language);
  const auto window = windowShowing(runs->startScreen().controller());
  ASSERT_TRUE(pumpUntil([&] { return runs->textsLoaded(); }));
  window->layoutIfNeeded();
  const auto texts = shownScreen(*window).texts();
  EXPECT_THAT(texts, ::testing::Contains(row.title));
  EXPECT_THAT(texts, ::testing::Contains(row.classic));
  EXPECT_EQ(outcomeLine(*window), row.noRun);

  ui::WindowInspector inspector(*window);
  ASSERT_TRUE(inspector.tap(kStartClassicIdentifier));
  EXPECT_EQ(outcomeLine(*window), row.starting);
  const auto atRestWith = [&](std::string_view identifier) {
    return pumpUntil([&] {
      return controllers::runningAnimations().empty() && inspector.find(identifier).has_value();
    });
  };
  ASSERT_TRUE(atRestWith(kCountrySearchIdentifier));
  ASSERT_TRUE(inspector.tap("exit"));
  ASSERT_TRUE(atRestWith("exit-confirm"));
  ASSERT_TRUE(inspector.tap("exit-confirm"));
  EXPECT_TRUE(pumpUntil([&] { return outcomeLine(*window) == row.exited; }))
      << "the start screen shows \"" << outcomeLine(*window) << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DemoRunsInALanguage,
    ::testing::Values(
        StartScreenRow{"German", "de", "Demo der Identitätsprüfung", "Klassischen Ablauf starten",
                       "Noch kein Lauf.", "Lauf 1, klassisch: wird gestartet",
                       "Lauf 1, klassisch: verlassen (UserExit)"},
        StartScreenRow{"French", "fr", "Démo de vérification d’identité",
                       "Lancer le parcours classique", "Aucune exécution pour l’instant.",
                       "Exécution 1, classique : démarrage",
                       "Exécution 1, classique : quittée (UserExit)"},
        // The service has no file of its own for Swiss German: German.
        StartScreenRow{"SwissGerman", "de-CH", "Demo der Identitätsprüfung",
                       "Klassischen Ablauf starten", "Noch kein Lauf.",
                       "Lauf 1, klassisch: wird gestartet",
                       "Lauf 1, klassisch: verlassen (UserExit)"},
        // Nothing of the service's in that language: English.
        StartScreenRow{"Japanese", "ja", "Identity verification demo", "Start the classic flow",
                       "No run yet.", "Run 1, classic: starting",
                       "Run 1, classic: exited (UserExit)"}),
    kit::testing::RowName());

// Each start button with the service down: the start screen says the service
// cannot be reached, and the kit is never started.
TEST(DemoRuns, WithTheServiceDownSayItCannotBeReachedAndStartNoRun) {
  // Bound, so no one else takes it while the test runs, but not listening:
  // a connection is refused.
  const auto closed = kit::testing::LoopbackPort::closed();
  auto manager = std::make_shared<platform::di::ContainerManager>();
  auto container = std::make_shared<core::SharedContainer>(manager);
  int kitStarts = 0;
  const auto runs = std::make_shared<DemoRuns>(
      closed.url("http"), [&](std::shared_ptr<const portica::SdkParameters> parameters,
                              std::shared_ptr<const portica::Callbacks> callbacks,
                              controllers::ViewController& presenter) {
        ++kitStarts;
        auto root = container->startSDK(std::move(parameters), std::move(callbacks));
        root->setModalPresentationStyle(controllers::ModalPresentationStyle::fullScreen);
        presenter.present(std::move(root), false);
      });
  const auto& screen = runs->startScreen();
  const auto window = windowShowing(screen.controller());
  struct Row {
    const char* button;
    std::string line;
  };
  for (const auto& row : std::vector<Row>{
           {kStartClassicIdentifier, "Run 1, classic: not started: the service at " +
                                         closed.url("http") + " cannot be reached"},
           {kStartWorkflowIdentifier, "Run 2, workflow: not started: the service at " +
                                          closed.url("http") + " cannot be reached"}}) {
    ASSERT_TRUE(tapped(*window, row.button)) << row.button;
    EXPECT_TRUE(pumpUntil([&] { return outcomeLine(*window) == row.line; }))
        << "the start screen shows \"" << outcomeLine(*window) << "\"";
    ASSERT_TRUE(runs->outcome().has_value());
    EXPECT_FALSE(runs->outcome()->complete);
  }
  EXPECT_EQ(kitStarts, 0) << "a run started without a token";
  EXPECT_EQ(screen.controller()->presentedViewController(), nullptr);
  container.reset();
  manager->reset();
}

// A service that takes the token request and holds its answer: the press
// returns at once and the main queue goes on turning, the line says the run
// is starting, a second press starts nothing, and once the request gives up
// the line says the service cannot be reached; no run started.
TEST(DemoRuns, WhileTheServiceHoldsTheTokenTheWindowGoesOnAndStartsNothingMore) {
  sandbox::SandboxService service;
  service.script("POST", "/demo/tokens",
                 {sandbox::ScriptedResponse(200, R"({"token": "late"})", std::chrono::hours(1))});
  service.start();
  int kitStarts = 0;
  const auto runs = std::make_shared<DemoRuns>(service.baseURL(), [&](auto&&...) { ++kitStarts; });
  const auto window = windowShowing(runs->startScreen().controller());
  ASSERT_TRUE(tapped(*window, kStartClassicIdentifier));
  std::optional<std::string> lineWhileWaiting;
  platform::mainQueue()->async([&] { lineWhileWaiting = outcomeLine(*window); });
  ASSERT_TRUE(
      pumpUntil([&] { return lineWhileWaiting && service.requests("/demo/tokens").size() == 1; }));
  EXPECT_EQ(*lineWhileWaiting, "Run 1, classic: starting");
  EXPECT_FALSE(runs->outcome().has_value());

  ASSERT_TRUE(tapped(*window, kStartWorkflowIdentifier));
  EXPECT_EQ(outcomeLine(*window), "Run 1, classic: starting")
      << "a second start while the first waits";

  const std::string unreachable =
      "Run 1, classic: not started: the service at " + service.baseURL() + " cannot be reached";
  // The request gives up on its own timeout; the patience only ends a hang.
  EXPECT_TRUE(
      platform::MainQueue::runUntil([&] { return outcomeLine(*window) == unreachable; }, 60s))
      << "the start screen shows \"" << outcomeLine(*window) << "\"";
  ASSERT_TRUE(runs->outcome().has_value());
  EXPECT_FALSE(runs->outcome()->complete);
  EXPECT_EQ(kitStarts, 0) << "a run started without a token";
  EXPECT_EQ(runs->startScreen().controller()->presentedViewController(), nullptr);
}

// The title, the body and the outcome start at the window's margin, in a
// narrow window and in a wide one.
TEST(StartScreen, ItsTextsStartAtOneMargin) {
  StartScreen screen([](Flow) {});
  const auto window = windowShowing(screen.controller());
  for (const double width : {430.0, 1200.0}) {
    window->setFrame({0, 0, width, 860});
    window->layoutIfNeeded();
    const auto texts = textsIn(screen.controller()->tree());
    ASSERT_GE(texts.size(), 3u);
    for (const auto* text : texts) {
      // Button labels are texts too: they sit on the buttons.
      if (ui::textContent(*text).starts_with("Start the")) continue;
      EXPECT_EQ(text->frame().x, 24) << "\"" << ui::textContent(*text) << "\" at width " << width;
    }
  }
}

}  // namespace
}  // namespace demo
