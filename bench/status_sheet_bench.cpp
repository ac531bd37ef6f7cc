// The status screen and its bottom sheet at 390 x 844 points.
// - statusFrame: one frame of the full-screen status (icon, title, a
//   subtitle with a link, a banner, two buttons), built anew, laid out with
//   Pango (sizes kept between frames, as the application measures) and
//   painted at scale 1. Goal: under a quarter of a 60 Hz frame (4.17 ms).
// - sheetPanStep: one step of a drag on a status sheet presented over that
//   screen: the recogniser's move (the sheet's frame, the dimming's alpha)
//   and the window painted at scale 2. Goal: under 4 ms. The baseline,
//   sheetAtRest, paints the same window with nothing moved.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "Core/ui/presentation/bottom_sheet_view_controller.h"
#include "Core/ui/screens/status.h"
#include "design-tokens/tokens_theme.h"
#include "platform/device/screen.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/gesture_recognizer.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/text/caching_text_measurer.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "platform/ui/tree_painter.h"
#include "platform/ui/view_tree.h"
#include "platform/ui/virtual_clock.h"

namespace {

namespace ui = platform::ui;
namespace controllers = platform::ui::controllers;

// Every call builds a fresh view value. statusFrame relies on this to hand the tree a new screen
// on each pass, and showSheet uses the same content as the backdrop, so both benchmarks paint the
// same texts.
ui::View statusScreen() {
  return core::Status(core::Status::ViewState(
      "We could not read your document",
      "Make sure the whole document is in the frame and nothing covers it. "
      "<link href=\"https://example.com/help\">Get help</link>",
      core::PralixIcon::ViewState(core::PralixIcon::Style::negative, "xmark", "Error"),
      std::nullopt,
      core::Banner::ViewState{.title = std::nullopt,
                              .message = "You have two attempts left.",
                              .style = core::Banner::Style::warning,
                              .iconAccessibilityLabel = std::nullopt,
                              .accessibilityIdentifier = "attempts"},
      core::PralixButtonState(true, "Try again", false, std::nullopt, true, [] {}),
      core::PralixButtonState(false, "Choose another document", false, std::nullopt, true, [] {}),
      false));
}

ui::View cameraAccessSheet() {
  return core::Status(core::Status::ViewState(
      "Allow camera access", "We need your camera to take a photo of your document.",
      core::PralixIcon::ViewState(core::PralixIcon::Style::neutral, "camera", "Camera"),
      std::nullopt, std::nullopt,
      core::PralixButtonState(true, "Allow", false, std::nullopt, true, [] {}), std::nullopt,
      false));
}

// Each call starts with an empty cache. Callers therefore take one measurer before their timed
// loop and keep it. Calling this inside the loop would make Pango measure every string again on
// each pass.
std::shared_ptr<const ui::TextMeasurer> applicationMeasurer() {
  return std::make_shared<ui::CachingTextMeasurer>(std::make_shared<ui::PangoTextMeasurer>());
}

void statusFrame(benchmark::State& state) {
  ui::ViewTree::Options options;
  options.size = {390, 844};
  options.measurer = applicationMeasurer();
  options.clock = std::make_shared<ui::VirtualClock>();
  auto tree = ui::ViewTree::make(statusScreen(), std::move(options));
  for (auto _ : state) {
    // The empty root is applied with its own update, so the old nodes are gone before the screen
    // returns. Without this step the second setRoot would meet a tree already showing the same
    // content, and the pass would no longer build anew.
    tree->setRoot(ui::EmptyView());
    tree->update();
    tree->setRoot(statusScreen());
    tree->update();
    // The painter is created inside the loop, so setting up its 390 x 844 surface counts towards
    // the frame.
    ui::Painter painter(390, 844, 1);
    ui::paintTree(*tree->root(), painter);
    benchmark::DoNotOptimize(painter.pixel(0, 0));
  }
}
BENCHMARK(statusFrame)->Unit(benchmark::kMicrosecond);

// Used for both the window's screen and the painting, which must agree. At 2 the window covers 780
// x 1688 pixels, four times as many as statusFrame paints.
constexpr double kScale = 2;

// What a sheet benchmark keeps alive while it runs. `pan` stays null when the sheet's view has no
// pan recogniser, so check it before use.
struct ShownSheet {
  std::shared_ptr<controllers::Window> window;
  std::shared_ptr<core::BottomSheetViewController> sheet;
  std::shared_ptr<controllers::PanGestureRecognizer> pan;
};

ShownSheet showSheet() {
  // The application object is shared by the whole process. Replacing its clock and measurer on
  // each call keeps one run from inheriting the sizes cached by another.
  auto& application = controllers::Application::shared();
  application.setClock(std::make_shared<ui::VirtualClock>());
  application.setTextMeasurer(applicationMeasurer());
  ShownSheet shown;
  shown.window = std::make_shared<controllers::Window>(
      std::make_shared<platform::Screen>(platform::Screen::Size{390, 844}, kScale));
  shown.window->setSafeAreaInsets({0, 0, 34, 0});
  auto screen = std::make_shared<controllers::HostingController>(statusScreen());
  shown.window->setRootViewController(screen);
  // The screen is laid out before the sheet is presented over it, and the window once more
  // afterwards, so this first layout stays out of the timed loops.
  shown.window->layoutIfNeeded();
  shown.sheet = std::make_shared<core::BottomSheetViewController>(cameraAccessSheet(), true,
                                                                  tokenry::TokensTheme(), nullptr);
  screen->present(shown.sheet, false);
  shown.window->layoutIfNeeded();
  // If several recognisers match, the last one is kept.
  for (const auto& recognizer : shown.sheet->view()->gestureRecognizers()) {
    if (auto pan = std::dynamic_pointer_cast<controllers::PanGestureRecognizer>(recognizer))
      shown.pan = pan;
  }
  return shown;
}

void sheetPanStep(benchmark::State& state) {
  auto shown = showSheet();
  if (!shown.pan) {
    state.SkipWithError("the sheet has no pan recogniser");
    return;
  }
  // The drag begins once, outside the timing, so each pass measures a single move within one
  // continuing drag.
  shown.pan->begin({195, 10});
  int step = 0;
  for (auto _ : state) {
    // The offset runs 1, 2, up to 99, then 0, and repeats. It stays below 100 points however many
    // iterations the library chooses, at the price of one jump back of 99 points in every hundred
    // passes.
    step = (step + 1) % 100;
    shown.pan->move({0, double(step)}, {0, 100});
    ui::Painter painter = ui::paintWindow(*shown.window, kScale);
    benchmark::DoNotOptimize(painter.pixel(0, 0));
  }
  shown.pan->cancel();
}
BENCHMARK(sheetPanStep)->Unit(benchmark::kMicrosecond);

// Set up and painted exactly as in sheetPanStep, but without the recogniser's move, so the
// difference between the two times is what a drag step adds.
void sheetAtRest(benchmark::State& state) {
  auto shown = showSheet();
  for (auto _ : state) {
    ui::Painter painter = ui::paintWindow(*shown.window, kScale);
    benchmark::DoNotOptimize(painter.pixel(0, 0));
  }
}
BENCHMARK(sheetAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
