// A tap on a screen's button through a window, to the updated tree: hit
// testing over the controller views and the hosted tree, the pressed state
// on the down, the action and the updates, against calling the button's
// action and updating the tree directly (the same evaluation and layout
// without input). The screen: a title, 12 or 48 rows in a scroll view and a
// Continue button whose label counts the taps, measured with Pango as the
// application does.
//
// A tap to its repainted frame: the same screen pushed under a navigation
// bar with an exit item, the tap through the window (the bar's buttons hit
// tested too), then the whole window painted at scale 2 as the desktop
// window paints a frame. Goal: under one 60 Hz frame (16.7 ms). Beside it
// the action, the update and the same paint without input.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/containers.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/controls.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/inspector.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"
#include "platform/ui/text/caching_text_measurer.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "platform/ui/virtual_clock.h"

namespace {

using namespace platform::ui;
using platform::ui::controllers::Application;
using platform::ui::controllers::BarButtonItem;
using platform::ui::controllers::HostingController;
using platform::ui::controllers::NavigationController;
using platform::ui::controllers::Window;

struct TapScreen {
  int rows;
  View body() const {
    auto taps = useState(0);
    std::vector<View> lines;
    for (int i = 0; i < rows; ++i)
      lines.push_back(Text("Document " + std::to_string(i) + ": passport or identity card")
                          .padding(8)
                          .frame({.maxWidth = INFINITY, .alignment = Alignment::leading()}));
    return VStack({.spacing = 8},
                  {Text("Choose your document").font(Font::system(FontTextStyle::title)),
                   ScrollView(VStack({.spacing = 4}, lines)),
                   Button("Continue " + std::to_string(taps.get()),
                          [taps] { taps.set(taps.get() + 1); })
                       .accessibilityIdentifier("continue")})
        .padding(24);
  }
};

struct Screen {
  std::shared_ptr<HostingController> controller;
  std::shared_ptr<Window> window;
  Point button;
};

// The screen at the window's root, or pushed on a navigation stack under a
// bar with an exit item.
Screen makeScreen(int rows, bool underBar = false) {
  auto& application = Application::shared();
  application.setClock(std::make_shared<VirtualClock>());
  application.setTextMeasurer(
      std::make_shared<CachingTextMeasurer>(std::make_shared<PangoTextMeasurer>()));
  Screen screen;
  screen.controller = std::make_shared<HostingController>(View(TapScreen{rows}));
  screen.window = std::make_shared<Window>();
  if (underBar) {
    screen.controller->navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>(std::nullopt, "exit", [] {}));
    auto navigation = std::make_shared<NavigationController>();
    navigation->setViewControllers(
        {std::make_shared<HostingController>(View(TapScreen{rows})), screen.controller}, false);
    screen.window->setRootViewController(navigation);
  } else {
    screen.window->setRootViewController(screen.controller);
  }
  screen.window->layoutIfNeeded();
  Inspector inspector(screen.controller->tree());
  screen.button =
      screen.controller->view()->convert(inspector.find("continue")->frame().center(), nullptr);
  return screen;
}

void BM_TapThroughWindow(benchmark::State& state) {
  Screen screen = makeScreen(static_cast<int>(state.range(0)));
  std::chrono::nanoseconds at{0};
  for (auto _ : state) {
    at += std::chrono::milliseconds(50);
    sendPointerEvent(*screen.window, {PointerPhase::down, screen.button, at});
    sendPointerEvent(*screen.window,
                     {PointerPhase::up, screen.button, at + std::chrono::milliseconds(10)});
  }
  if (Inspector(screen.controller->tree()).element("continue")->label == "Continue 0")
    state.SkipWithError("the taps reached nothing");
}
BENCHMARK(BM_TapThroughWindow)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);

void BM_ActionAndUpdate(benchmark::State& state) {
  Screen screen = makeScreen(static_cast<int>(state.range(0)));
  auto tree = screen.controller->tree();
  // Copies of the state share its value: the first action counts on.
  const auto action =
      dynamic_cast<const ButtonImpl&>(Inspector(tree).find("continue")->impl()).action();
  for (auto _ : state) {
    action();
    tree->update();
  }
  if (Inspector(tree).element("continue")->label == "Continue 0")
    state.SkipWithError("the action changed nothing");
}
BENCHMARK(BM_ActionAndUpdate)->Arg(12)->Arg(48)->Unit(benchmark::kMicrosecond);

void BM_TapToRepaintedFrame(benchmark::State& state) {
  Screen screen = makeScreen(static_cast<int>(state.range(0)), true);
  paintWindow(*screen.window, 2);
  std::chrono::nanoseconds at{0};
  for (auto _ : state) {
    at += std::chrono::milliseconds(50);
    sendPointerEvent(*screen.window, {PointerPhase::down, screen.button, at});
    sendPointerEvent(*screen.window,
                     {PointerPhase::up, screen.button, at + std::chrono::milliseconds(10)});
    Painter frame = paintWindow(*screen.window, 2);
    benchmark::DoNotOptimize(frame.pixel(0, 0));
  }
  if (Inspector(screen.controller->tree()).element("continue")->label == "Continue 0")
    state.SkipWithError("the taps reached nothing");
}
BENCHMARK(BM_TapToRepaintedFrame)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_ActionUpdateAndRepaint(benchmark::State& state) {
  Screen screen = makeScreen(static_cast<int>(state.range(0)), true);
  auto tree = screen.controller->tree();
  const auto action =
      dynamic_cast<const ButtonImpl&>(Inspector(tree).find("continue")->impl()).action();
  for (auto _ : state) {
    action();
    tree->update();
    Painter frame = paintWindow(*screen.window, 2);
    benchmark::DoNotOptimize(frame.pixel(0, 0));
  }
  if (Inspector(tree).element("continue")->label == "Continue 0")
    state.SkipWithError("the action changed nothing");
}
BENCHMARK(BM_ActionUpdateAndRepaint)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
