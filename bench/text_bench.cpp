// A screen's worth of text (60 short strings in the dynamic-type styles a
// screen uses, some wrapping at the screen's width): measuring it with Pango
// and with the fixed-advance measurer, and painting it at 390 x 844 points
// at scale 1 and 3. The layout pass of the user interface layer compares
// its own cost with the Pango measuring of the same strings.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/render/painter.h"
#include "platform/ui/text/dynamic_type.h"
#include "platform/ui/text/fixed_advance_measurer.h"
#include "platform/ui/text/pango_text_measurer.h"

namespace {

using namespace platform::ui;

constexpr double kScreenWidth = 390;
constexpr double kScreenHeight = 844;
constexpr double kMargin = 16;

struct ScreenText {
  std::string text;
  TextStyle style;
  std::optional<double> maxWidth;
};

std::vector<ScreenText> screenTexts() {
  const char* const lines[] = {
      "Verify your identity",
      "We need a photo of your ID document and a short selfie video.",
      "Continue",
      "Passport",
      "Driving licence",
      "Identity card",
      "Residence permit",
      "Choose the country that issued your document.",
      "Back",
      "Take a photo of the front",
      "Make sure all corners are visible and the text is readable.",
      "Retake",
      "Use this photo",
      "Your data is encrypted and only used to verify you.",
      "Privacy notice",
  };
  const FontTextStyle styles[] = {FontTextStyle::title,       FontTextStyle::body,
                                  FontTextStyle::headline,    FontTextStyle::callout,
                                  FontTextStyle::subheadline, FontTextStyle::caption2};
  std::vector<ScreenText> texts;
  for (int index = 0; index < 60; ++index) {
    ScreenText text;
    text.text = lines[index % std::size(lines)];
    const FontTextStyle style = styles[index % std::size(styles)];
    text.style.size = pointSize(style, DynamicTypeSize::large);
    text.style.weight = fontWeight(style);
    // Every other string may wrap within the screen's margins.
    if (index % 2 == 0) text.maxWidth = kScreenWidth - 2 * kMargin;
    texts.push_back(std::move(text));
  }
  return texts;
}

void measureScreen(benchmark::State& state, const TextMeasurer& measurer) {
  const auto texts = screenTexts();
  for (auto _ : state) {
    for (const auto& text : texts) {
      benchmark::DoNotOptimize(measurer.measure(text.text, text.style, text.maxWidth));
    }
  }
  state.counters["strings"] = static_cast<double>(texts.size());
}

void BM_PangoMeasureScreen(benchmark::State& state) {
  measureScreen(state, PangoTextMeasurer());
}
BENCHMARK(BM_PangoMeasureScreen)->Unit(benchmark::kMicrosecond);

void BM_FixedAdvanceMeasureScreen(benchmark::State& state) {
  measureScreen(state, FixedAdvanceMeasurer());
}
BENCHMARK(BM_FixedAdvanceMeasureScreen)->Unit(benchmark::kMicrosecond);

// A new painter per frame, cleared, then every string in its measured frame,
// one below the other (wrapping down the screen).
void BM_PaintScreenText(benchmark::State& state) {
  const double scale = static_cast<double>(state.range(0));
  const auto texts = screenTexts();
  std::vector<Rect> frames;
  const PangoTextMeasurer measurer;
  double y = kMargin;
  for (const auto& text : texts) {
    const auto metrics = measurer.measure(text.text, text.style, text.maxWidth);
    if (y + metrics.height > kScreenHeight) y = kMargin;
    frames.push_back({kMargin, y, metrics.width, metrics.height});
    y += metrics.height;
  }
  for (auto _ : state) {
    Painter painter(kScreenWidth, kScreenHeight, scale);
    painter.fill(Path::rect({0, 0, kScreenWidth, kScreenHeight}), platform::Color::white);
    for (std::size_t index = 0; index < texts.size(); ++index) {
      painter.drawText(texts[index].text, texts[index].style, frames[index],
                       platform::Color::black);
    }
    benchmark::DoNotOptimize(painter.pixel(20, 20));
  }
}
BENCHMARK(BM_PaintScreenText)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
