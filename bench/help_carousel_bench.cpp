// One step of a horizontal drag on the help carousel to its repainted frame:
// a pointer move through the window (hit testing, the drag gesture, the new
// offset's evaluation and layout of the carousel with Pango keeping sizes)
// and the whole window painted at scale 2, as the desktop window paints a
// frame. Three cards with example pictures in a scroll view at
// 390 x 844 points. Goal: under 4 ms. Beside it, the baseline: the same
// window painted again without the step, which is what Cairo and Pango are
// asked to draw either way.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Core/ui/components/help_carousel.h"
#include "platform/ui/containers.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/inspector.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/text/caching_text_measurer.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "platform/ui/virtual_clock.h"

namespace {

namespace ui = platform::ui;
using ui::controllers::Application;
using ui::controllers::HostingController;
using ui::controllers::Window;

// A document on a plain surface, 240 x 160 pixels.
ui::Image examplePicture(bool glare) {
  constexpr int kWidth = 240;
  constexpr int kHeight = 160;
  std::vector<std::uint8_t> pixels(kWidth * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool document = x >= 40 && x < 200 && y >= 32 && y < 128;
      std::uint8_t grey = document ? 230 : 100;
      if (glare && x + y > 140 && x + y < 220) grey = 255;
      std::uint8_t* pixel = &pixels[(y * kWidth + x) * 4];
      pixel[0] = pixel[1] = pixel[2] = grey;
      pixel[3] = 255;
    }
  }
  return *ui::Image::bgra(kWidth, kHeight, kWidth * 4, pixels, 2);
}

struct CarouselWindow {
  std::shared_ptr<ui::VirtualClock> clock = std::make_shared<ui::VirtualClock>();
  std::shared_ptr<HostingController> controller;
  std::shared_ptr<Window> window;
  ui::Point start;
};

CarouselWindow makeCarouselWindow() {
  CarouselWindow screen;
  auto& application = Application::shared();
  application.setClock(screen.clock);
  application.setTextMeasurer(
      std::make_shared<ui::CachingTextMeasurer>(std::make_shared<ui::PangoTextMeasurer>()));
  std::vector<core::HelpCarousel::Page> pages;
  for (const char* title : {"Avoid glare", "Fill the frame", "Hold still"}) {
    pages.push_back({examplePicture(false), examplePicture(true), title,
                     "Tilt the document a little so that no light reflects on it, and keep all "
                     "four corners inside the frame."});
  }
  core::HelpCarousel::AccessibilityLabels labels{"Previous", "Next", [](int number, int total) {
                                                   return "Card " + std::to_string(number) +
                                                          " of " + std::to_string(total);
                                                 }};
  screen.controller = std::make_shared<HostingController>(
      ui::ScrollView(ui::View(core::HelpCarousel(pages, 0, labels)).padding(ui::Edge::top, 60)));
  screen.window = std::make_shared<Window>();
  screen.window->setRootViewController(screen.controller);
  screen.window->layoutIfNeeded();
  screen.start = {195, 200};
  return screen;
}

void BM_CarouselDragStepToRepaintedFrame(benchmark::State& state) {
  CarouselWindow screen = makeCarouselWindow();
  ui::paintWindow(*screen.window, 2);
  auto at = [&] { return screen.clock->now(); };
  ui::sendPointerEvent(*screen.window, {ui::PointerPhase::down, screen.start, at()});
  int step = 0;
  for (auto _ : state) {
    screen.clock->advance(std::chrono::milliseconds(16));
    // Back and forth between 20 and 80 points to the left: each step moves
    // the strip.
    const double dx = 20 + 10 * (step++ % 7);
    ui::sendPointerEvent(*screen.window,
                         {ui::PointerPhase::move, {screen.start.x - dx, screen.start.y}, at()});
    ui::Painter frame = ui::paintWindow(*screen.window, 2);
    benchmark::DoNotOptimize(frame.pixel(0, 0));
  }
  // The first visible card (the one with a focus binding) left its place.
  ui::Node* card = ui::Inspector(screen.controller->tree()).findFirst("AccessibilityFocused");
  if (card == nullptr || card->frame().x == 24) state.SkipWithError("the strip did not move");
  ui::sendPointerEvent(*screen.window, {ui::PointerPhase::cancel, screen.start, at()});
}
BENCHMARK(BM_CarouselDragStepToRepaintedFrame)->Unit(benchmark::kMillisecond);

void BM_CarouselRepaintOnly(benchmark::State& state) {
  CarouselWindow screen = makeCarouselWindow();
  for (auto _ : state) {
    ui::Painter frame = ui::paintWindow(*screen.window, 2);
    benchmark::DoNotOptimize(frame.pixel(0, 0));
  }
}
BENCHMARK(BM_CarouselRepaintOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
