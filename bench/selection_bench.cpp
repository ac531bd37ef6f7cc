// A selection screen with a pinned search bar at 390 x 844 points, its value
// made from the screen's state, evaluated and laid out anew each frame, as a
// body running again does (Pango measuring, sizes kept between frames, as the
// application measures): 2,000 rows against 20. Both estimate taller than the
// screen, so both build their rows lazily; goal: 2,000 rows at most 1.5 times
// the cost of 20, that is, the rows out of view cost next to nothing.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/search_bar.h"
#include "Core/ui/screens/selection.h"
#include "platform/ui/state.h"
#include "platform/ui/text/caching_text_measurer.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "platform/ui/view_tree.h"
#include "platform/ui/virtual_clock.h"

namespace {

namespace ui = platform::ui;

core::SelectionViewState countries(int rows) {
  std::vector<core::SelectionOption::ViewState> options;
  options.reserve(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    options.emplace_back(
        std::nullopt, "Country " + std::to_string(i), std::nullopt,
        core::SelectionOption::ViewState::SelectionOptionImage::chevron(
            core::SelectionOption::ViewState::SelectionOptionImage::Direction::right),
        i == 3, false, std::nullopt, std::nullopt);
  }
  return {"Where was your document issued?",
          "Pick the country on the document.",
          {core::SelectionListState("Countries", std::move(options))},
          std::nullopt,
          core::PralixButtonState(true, "Continue", false, std::nullopt, true, [] {}),
          std::nullopt};
}

ui::View screen(const core::SelectionViewState& state) {
  return core::Selection(
      state, std::nullopt, false, false,
      [] { return core::SearchBar("Search", ui::Binding<std::string>::constant(""), "Clear"); },
      [](int, int) {});
}

void pinnedSelection(benchmark::State& benchState) {
  const auto state = countries(static_cast<int>(benchState.range(0)));
  ui::ViewTree::Options options;
  options.size = {390, 844};
  options.measurer =
      std::make_shared<ui::CachingTextMeasurer>(std::make_shared<ui::PangoTextMeasurer>());
  options.clock = std::make_shared<ui::VirtualClock>();
  auto tree = ui::ViewTree::make(screen(state), std::move(options));
  for (auto _ : benchState) {
    tree->setRoot(ui::EmptyView());
    tree->update();
    tree->setRoot(screen(state));
    tree->update();
    benchmark::DoNotOptimize(tree->root());
  }
}
BENCHMARK(pinnedSelection)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
