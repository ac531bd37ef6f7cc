// The cost of one frame of a screen of about 60 nodes with text at 390 x 844
// points: evaluating and laying out (with the fixed-advance measurer, so only
// our layer is timed) against measuring the same strings with Pango, and the
// whole frame (evaluation, layout with Pango, painting).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"
#include "platform/ui/text/fixed_advance_measurer.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "platform/ui/tree_painter.h"
#include "platform/ui/view_tree.h"
#include "platform/ui/virtual_clock.h"

namespace {

using namespace platform::ui;

const std::vector<std::string>& rowTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (int i = 0; i < 12; ++i)
      out.push_back("Document " + std::to_string(i) +
                    ": passport, identity card or residence permit");
    return out;
  }();
  return texts;
}

View screen() {
  std::vector<View> rows;
  for (const auto& text : rowTexts()) {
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

std::shared_ptr<ViewTree> makeTree(std::shared_ptr<const TextMeasurer> measurer) {
  ViewTree::Options options;
  options.size = {390, 844};
  options.measurer = std::move(measurer);
  options.clock = std::make_shared<VirtualClock>();
  return ViewTree::make(screen(), std::move(options));
}

// A fresh screen: every body runs, every text is measured anew.
void rebuild(ViewTree& tree) {
  tree.setRoot(EmptyView());
  tree.update();
  tree.setRoot(screen());
  tree.update();
}

void paint(const ViewTree& tree) {
  Painter painter(390, 844, 1);
  paintTree(*tree.root(), painter);
  benchmark::DoNotOptimize(painter.pixel(0, 0));
}

void evaluateAndLayOut(benchmark::State& state) {
  auto tree = makeTree(std::make_shared<FixedAdvanceMeasurer>());
  for (auto _ : state) {
    rebuild(*tree);
    benchmark::DoNotOptimize(tree->root()->frame());
  }
}
BENCHMARK(evaluateAndLayOut)->Unit(benchmark::kMicrosecond);

void pangoMeasuresTheSameStrings(benchmark::State& state) {
  PangoTextMeasurer measurer;
  TextStyle body;
  body.size = 17;
  TextStyle title;
  title.size = 28;
  for (auto _ : state) {
    benchmark::DoNotOptimize(measurer.measure("Choose your document", title, 342.0));
    for (const auto& text : rowTexts())
      benchmark::DoNotOptimize(measurer.measure(text, body, 286.0));
    benchmark::DoNotOptimize(measurer.measure("Continue", body, 318.0));
  }
}
BENCHMARK(pangoMeasuresTheSameStrings)->Unit(benchmark::kMicrosecond);

void evaluateAndLayOutWithPango(benchmark::State& state) {
  auto tree = makeTree(std::make_shared<PangoTextMeasurer>());
  for (auto _ : state) {
    rebuild(*tree);
    benchmark::DoNotOptimize(tree->root()->frame());
  }
}
BENCHMARK(evaluateAndLayOutWithPango)->Unit(benchmark::kMicrosecond);

void paintOnly(benchmark::State& state) {
  auto tree = makeTree(std::make_shared<PangoTextMeasurer>());
  for (auto _ : state) {
    paint(*tree);
  }
}
BENCHMARK(paintOnly)->Unit(benchmark::kMicrosecond);

void wholeFrame(benchmark::State& state) {
  auto tree = makeTree(std::make_shared<PangoTextMeasurer>());
  for (auto _ : state) {
    rebuild(*tree);
    paint(*tree);
  }
}
BENCHMARK(wholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
