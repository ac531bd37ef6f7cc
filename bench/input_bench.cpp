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
//
// Keys after a huge paste: 8 MB pasted into a focused field leaves it at the
// length cap; then a BackSpace and a letter, each re-laying out the field's
// text with Pango (no cache: each text is new), against Pango measuring the
// capped text twice, the least either key must do.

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
#include "platform/ui/text/text_editing.h"
#include "platform/ui/tree_input.h"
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

struct NameScreen {
  View body() const {
    auto name = useState(std::string());
    return VStack({.spacing = 8},
                  {Text("Your name"),
                   TextField("Name", name.binding()).accessibilityIdentifier("name"), Spacer()})
        .padding(24);
  }
};

void BM_KeysAfterHugePaste(benchmark::State& state) {
  auto& application = Application::shared();
  application.setClock(std::make_shared<VirtualClock>());
  application.setTextMeasurer(std::make_shared<PangoTextMeasurer>());
  auto controller = std::make_shared<HostingController>(View(NameScreen{}));
  auto window = std::make_shared<Window>();
  window->setRootViewController(controller);
  window->layoutIfNeeded();
  const Point field = controller->view()->convert(
      Inspector(controller->tree()).find("name")->frame().center(), nullptr);
  sendPointerEvent(*window, {PointerPhase::down, field, std::chrono::milliseconds(0)});
  sendPointerEvent(*window, {PointerPhase::up, field, std::chrono::milliseconds(10)});
  std::string pasted(8 << 20, 'x');
  for (std::size_t i = 0; i < pasted.size(); i += 7) pasted[i] = ' ';
  sendTextInputEvent(*window, {TextInputKind::insert, std::move(pasted)});
  char letter = 'a';
  for (auto _ : state) {
    sendTextInputEvent(*window, {TextInputKind::deleteBackward, {}});
    sendTextInputEvent(*window, {TextInputKind::insert, std::string(1, letter)});
    letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1);
  }
  Node* node = firstTextField(*Inspector(controller->tree()).find("name"));
  if (dynamic_cast<const TextFieldImpl&>(node->impl()).text().get().size() != kMaximumTextLength)
    state.SkipWithError("the field is not at the length cap");
}
BENCHMARK(BM_KeysAfterHugePaste)->Unit(benchmark::kMillisecond);

void BM_PangoMeasuresTheCappedText(benchmark::State& state) {
  PangoTextMeasurer measurer;
  std::string text(kMaximumTextLength, 'x');
  for (std::size_t i = 0; i < text.size(); i += 7) text[i] = ' ';
  const TextStyle style = Font::body().textStyle(DynamicTypeSize::large);
  char letter = 'a';
  for (auto _ : state) {
    text.back() = letter;
    benchmark::DoNotOptimize(measurer.measure(text, style, std::nullopt));
    benchmark::DoNotOptimize(
        measurer.measure(std::string_view(text).substr(0, text.size() - 1), style, std::nullopt));
    letter = letter == 'z' ? 'a' : static_cast<char>(letter + 1);
  }
}
BENCHMARK(BM_PangoMeasuresTheCappedText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
