// One frame of a full kit screen at 390 x 844 points: the scaffold with a
// header, a body text with a link, a list, a banner and two buttons over the
// footer, built anew, laid out with Pango (sizes kept between frames, as the
// application measures) and painted. Goal: under a quarter of a 60 Hz frame
// (4.17 ms). Drawn once in a font family registered from a file and once in
// the system font: goal, the registered family at most 1.1 times the system
// font.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/ui/components/banner.h"
#include "Core/ui/components/link_markup_parser.h"
#include "Core/ui/components/linked_body_text.h"
#include "Core/ui/components/list.h"
#include "Core/ui/components/list_state.h"
#include "Core/ui/components/pralix_button_state.h"
#include "Core/ui/components/pralix_header.h"
#include "Core/ui/components/pralix_icon.h"
#include "Core/ui/screens/base.h"
#include "Core/ui/screens/content.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text/caching_text_measurer.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "platform/ui/tree_painter.h"
#include "platform/ui/view_tree.h"
#include "platform/ui/virtual_clock.h"
#include "tests/support/temporary_directory.h"
#include "tests/support/test_fonts.h"

namespace {

namespace ui = platform::ui;

// Three benchmarks share one loop: each hands a screen builder to frame, which mounts, lays out
// and paints a freshly built view tree in every iteration. The two kit screen runs differ only in
// the font family they pass down, so their times can be compared directly, while the content
// screen is timed in the registered family alone. A run that names this family has to register it
// first, and it ends with an error before any timing if that fails.
const char* const kRegisteredFamily = "KitBenchSans";

// The font file of the fonts-dejavu-core package under a family no system
// has, so that only the registration makes it known.
bool registerFamily() {
  // The lambda runs on the first call only and its result is kept, so the benchmarks that need the
  // family share one registration. A failure is kept too: later calls return false without trying
  // again.
  static const bool registered = [] {
    // Static so that the folder object outlives the lambda: the family is still in use long after
    // registration has returned.
    static kit::testing::TemporaryDirectory folder;
    return kit::testing::registerRenamedFont(kit::testing::kDejaVuFontFile, folder.path(),
                                             kRegisteredFamily, "KitBenchSans-Regular");
  }();
  return registered;
}

// An empty family stands for the system font. It is set on the outermost view, around the
// scaffold, so that buttons and body are drawn under the same setting.
ui::View kitScreen(const std::optional<std::string>& family) {
  // Parsed on each call, so the cost of reading the markup is part of every timed frame.
  const auto body = core::LinkMarkupParser::parse(
      "Take a photo of your document, then a short video of your face. By continuing you agree "
      "to our <link href=\"https://example.com/terms\">terms</link>.");
  std::vector<core::PralixButtonState> buttons = {
      core::PralixButtonState(true, "Continue", false, std::nullopt, true, [] {}),
      core::PralixButtonState(false, "Not now", false, std::nullopt, true, [] {})};
  return ui::View(
             core::Base(
                 std::move(buttons), false, std::nullopt,
                 [&body] {
                   return ui::VStack(
                       {.alignment = ui::HorizontalAlignment::leading, .spacing = 16},
                       {
                           core::PralixHeader("Before you start", std::nullopt,
                                              core::PralixTextAlignment::leading),
                           core::LinkedBodyText(body->attributedString,
                                                core::PralixTextAlignment::leading),
                           core::List(core::ListState(
                               "Have ready",
                               core::ListState::Ordered{{"Your passport or identity card",
                                                         "A quiet room", "About two minutes"}})),
                           core::Banner({.title = std::nullopt,
                                         .message = "Your data stays encrypted.",
                                         .style = core::Banner::Style::neutral,
                                         .iconAccessibilityLabel = std::nullopt,
                                         .accessibilityIdentifier = "note"},
                                        false),
                       });
                 }))
      .environment<core::FontFamilyKey>(family);
}

// Unlike kitScreen, this passes the link markup as a plain string and describes the whole screen
// as one state value, without composing the children itself.
ui::View contentScreen(const std::optional<std::string>& family) {
  return ui::View(core::Content(core::Content::ViewState(
                      "Scan the back of your card", std::nullopt,
                      core::Content::ViewState::BodyState(
                          "Turn your card over and hold it inside the frame. Read how we keep it "
                          "<link href=\"https://example.com/privacy\">safe</link>.",
                          core::ListState("Tips",
                                          core::ListState::Unordered{
                                              {"Avoid glare", "Keep it flat", "Fill the frame"}}),
                          std::nullopt, std::nullopt, std::nullopt, std::nullopt),
                      core::PralixButtonState(true, "Continue", false, std::nullopt, true, [] {}),
                      core::PralixButtonState(false, "Not now", false, std::nullopt, true, [] {}),
                      std::nullopt, nullptr,
                      core::PralixIcon::ViewState(core::PralixIcon::Style::neutral, "doc.text",
                                                  "Document"),
                      core::Banner::ViewState{.title = std::nullopt,
                                              .message = "Your data stays encrypted.",
                                              .style = core::Banner::Style::neutral,
                                              .iconAccessibilityLabel = std::nullopt,
                                              .accessibilityIdentifier = "note"})))
      .environment<core::FontFamilyKey>(family);
}

// Built anew each time (as a new screen is), laid out keeping sizes, painted.
void frame(benchmark::State& state, const std::function<ui::View()>& screen) {
  ui::ViewTree::Options options;
  options.size = {390, 844};
  // Made once, outside the loop, so sizes measured in one iteration are still there for the next.
  // A measurer made per frame would start with an empty cache each time and time cold text
  // measurement instead.
  options.measurer =
      std::make_shared<ui::CachingTextMeasurer>(std::make_shared<ui::PangoTextMeasurer>());
  options.clock = std::make_shared<ui::VirtualClock>();
  // This first screen is built before the loop starts, so its construction is not timed.
  auto tree = ui::ViewTree::make(screen(), std::move(options));
  for (auto _ : state) {
    // The old screen is taken down, with an update of its own, before the next is set. Otherwise
    // the new root would directly follow an identical one, and the update could start from the old
    // tree. This teardown counts towards the measured time.
    tree->setRoot(ui::EmptyView());
    tree->update();
    tree->setRoot(screen());
    tree->update();
    // The canvas has to match options.size, or the painted area and the layout would differ. It is
    // made anew for each frame, so its creation is timed as well.
    ui::Painter painter(390, 844, 1);
    ui::paintTree(*tree->root(), painter);
    // Reading a pixel makes the painted result count as used, so the compiler cannot drop the
    // work.
    benchmark::DoNotOptimize(painter.pixel(0, 0));
  }
}

void kitScreenFrame(benchmark::State& state, const std::optional<std::string>& family) {
  // With no family the check stops at its first half, so the system font run does not depend on
  // the font file.
  if (family && !registerFamily()) {
    state.SkipWithError("the font file could not be registered");
    // SkipWithError only marks the run and does not leave the function, so the return is what
    // keeps frame from running.
    return;
  }
  // Capturing by reference is enough, since frame calls the builder only before it returns.
  frame(state, [&family] { return kitScreen(family); });
}

void kitScreenFrameRegisteredFamily(benchmark::State& state) {
  kitScreenFrame(state, std::string(kRegisteredFamily));
}
// Shown in microseconds, a quarter of a 60 Hz frame (16.67 ms / 4) reads as about 4170.
BENCHMARK(kitScreenFrameRegisteredFamily)->Unit(benchmark::kMicrosecond);

void kitScreenFrameSystemFont(benchmark::State& state) {
  kitScreenFrame(state, std::nullopt);
}
// Compare with the run above: if this one shows 2000, the registered family may take up to 2200.
BENCHMARK(kitScreenFrameSystemFont)->Unit(benchmark::kMicrosecond);

void contentScreenFrame(benchmark::State& state) {
  // Checked here as well because a filter can select this benchmark alone, with no earlier run to
  // register the family.
  if (!registerFamily()) {
    state.SkipWithError("the font file could not be registered");
    return;
  }
  frame(state, [] { return contentScreen(std::string(kRegisteredFamily)); });
}
BENCHMARK(contentScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be at global scope to
// be the program's entry point.
BENCHMARK_MAIN();
