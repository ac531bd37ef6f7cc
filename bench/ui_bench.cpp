// The cost of one frame of a screen of rows of text at 390 x 844 points (12,
// 48 and 200 rows): evaluating and laying out (with the fixed-advance
// measurer, so only our layer is timed) against measuring the same strings
// with Pango once, laying out with Pango with and without keeping what was
// measured, and the whole frame (evaluation, layout with Pango, painting).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"
#include "platform/ui/text/caching_text_measurer.h"
#include "platform/ui/text/fixed_advance_measurer.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "platform/ui/tree_painter.h"
#include "platform/ui/view_tree.h"
#include "platform/ui/virtual_clock.h"

namespace {

using namespace platform::ui;

std::vector<std::string> rowTexts(int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i)
    out.push_back("Document " + std::to_string(i) +
                  ": passport, identity card or residence permit");
  return out;
}

View screen(int rowCount) {
  std::vector<View> rows;
  for (const auto& text : rowTexts(rowCount)) {
    rows.push_back(
        HStack({Circle().fill(platform::Color{0.2, 0.3, 0.9, 1}).frame(24, 24),
                Text(text).frame({.maxWidth = INFINITY, .alignment = Alignment::leading()})})
            .padding(8)
            .background(platform::Color{0.95, 0.95, 0.97, 1}));
  }
  return VStack({.spacing = 16},
                {Text("Choose your document").font(Font::system(FontTextStyle::title)),
                 VStack({.spacing = 8}, rows), Spacer(),
                 Text("Continue")
                     .padding(12)
                     .frame({.maxWidth = INFINITY})
                     .background(platform::Color{0, 0, 1, 1})})
      .padding(24)
      .background(platform::Color::white);
}

int rowCount(const benchmark::State& state) {
  return static_cast<int>(state.range(0));
}

std::shared_ptr<ViewTree> makeTree(View root, std::shared_ptr<const TextMeasurer> measurer) {
  ViewTree::Options options;
  options.size = {390, 844};
  options.measurer = std::move(measurer);
  options.clock = std::make_shared<VirtualClock>();
  return ViewTree::make(std::move(root), std::move(options));
}

// What the application measures with.
std::shared_ptr<const TextMeasurer> keptPango() {
  return std::make_shared<CachingTextMeasurer>(std::make_shared<PangoTextMeasurer>());
}

// A fresh screen: every body runs, every node is new and asks for its text's
// size anew.
void rebuild(ViewTree& tree, int rows) {
  tree.setRoot(EmptyView());
  tree.update();
  tree.setRoot(screen(rows));
  tree.update();
}

void paint(const ViewTree& tree) {
  Painter painter(390, 844, 1);
  paintTree(*tree.root(), painter);
  benchmark::DoNotOptimize(painter.pixel(0, 0));
}

void rowCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(12)->Arg(48)->Arg(200)->Unit(benchmark::kMicrosecond);
}

void layOutAgain(benchmark::State& state, std::shared_ptr<const TextMeasurer> measurer) {
  auto tree = makeTree(screen(rowCount(state)), std::move(measurer));
  for (auto _ : state) {
    rebuild(*tree, rowCount(state));
    benchmark::DoNotOptimize(tree->root()->frame());
  }
}

void evaluateAndLayOut(benchmark::State& state) {
  layOutAgain(state, std::make_shared<FixedAdvanceMeasurer>());
}
BENCHMARK(evaluateAndLayOut)->Apply(rowCounts);

// The baseline: each string once, at the width it is finally laid out at.
void pangoMeasuresTheSameStrings(benchmark::State& state) {
  PangoTextMeasurer measurer;
  TextStyle body;
  body.size = 17;
  TextStyle title;
  title.size = 28;
  const auto texts = rowTexts(rowCount(state));
  for (auto _ : state) {
    benchmark::DoNotOptimize(measurer.measure("Choose your document", title, 342.0));
    for (const auto& text : texts) benchmark::DoNotOptimize(measurer.measure(text, body, 294.0));
    benchmark::DoNotOptimize(measurer.measure("Continue", body, 318.0));
  }
}
BENCHMARK(pangoMeasuresTheSameStrings)->Apply(rowCounts);

// Pango measuring every size a frame asks for (a stack asks a text at more
// than one width), nothing kept from frame to frame.
void evaluateAndLayOutWithPangoMeasuringAll(benchmark::State& state) {
  layOutAgain(state, std::make_shared<PangoTextMeasurer>());
}
BENCHMARK(evaluateAndLayOutWithPangoMeasuringAll)->Apply(rowCounts);

// As the application lays out: the sizes measured are kept, so a screen
// built again with the same texts measures none of them.
void evaluateAndLayOutWithPango(benchmark::State& state) {
  layOutAgain(state, keptPango());
}
BENCHMARK(evaluateAndLayOutWithPango)->Apply(rowCounts);

// A screen whose every text is new to the measurer: nothing kept yet.
void evaluateAndLayOutWithPangoFirstTime(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto tree = makeTree(EmptyView(), keptPango());
    state.ResumeTiming();
    tree->setRoot(screen(rowCount(state)));
    tree->update();
    benchmark::DoNotOptimize(tree->root()->frame());
    state.PauseTiming();
    tree.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(evaluateAndLayOutWithPangoFirstTime)->Apply(rowCounts);

void paintOnly(benchmark::State& state) {
  auto tree = makeTree(screen(rowCount(state)), keptPango());
  for (auto _ : state) {
    paint(*tree);
  }
}
BENCHMARK(paintOnly)->Apply(rowCounts);

void wholeFrame(benchmark::State& state) {
  auto tree = makeTree(screen(rowCount(state)), keptPango());
  for (auto _ : state) {
    rebuild(*tree, rowCount(state));
    paint(*tree);
  }
}
BENCHMARK(wholeFrame)->Apply(rowCounts);

}  // namespace

BENCHMARK_MAIN();
