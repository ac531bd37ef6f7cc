// The headless paint of a screen as the window shows it, 390 x 844 points at
// scale 2: a navigation controller with a pushed hosted screen of 12 rows
// under the kit's bar (back indicator and exit image), then the same with an
// alert over it. The baseline is the hosted tree alone painted with the tree
// painter into a fresh painter of the same size, what the screen costs
// without the controller hierarchy, its bar and the window's background. The
// window library compares its own frame against `windowScreen`.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/image.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"
#include "platform/ui/tree_painter.h"
#include "platform/ui/virtual_clock.h"

namespace {

using namespace platform::ui;
using controllers::AlertAction;
using controllers::AlertController;
using controllers::Application;
using controllers::BarButtonItem;
using controllers::BarImage;
using controllers::HostingController;
using controllers::NavigationBarAppearance;
using controllers::NavigationController;
using controllers::Window;

constexpr double kScale = 2;

View rowsScreen() {
  std::vector<View> rows;
  for (int i = 0; i < 12; ++i) {
    rows.push_back(HStack({Circle().fill(platform::Color{0.2, 0.3, 0.9, 1}).frame(24, 24),
                           Text("Document " + std::to_string(i) + ": passport or identity card")
                               .frame({.maxWidth = INFINITY, .alignment = Alignment::leading()})})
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
      .padding(EdgeInsets{60, 24, 24, 24})
      .background(platform::Color::white);
}

struct ShownScreen {
  std::shared_ptr<Window> window;
  std::shared_ptr<NavigationController> navigation;
  std::shared_ptr<HostingController> top;
};

ShownScreen makeScreen() {
  Application::shared().setClock(std::make_shared<VirtualClock>());
  ShownScreen screen;
  screen.window = std::make_shared<Window>(
      std::make_shared<platform::Screen>(platform::Screen::Size{390, 844}, kScale));
  screen.navigation = std::make_shared<NavigationController>();
  auto first = std::make_shared<HostingController>(Text("Welcome"));
  screen.top = std::make_shared<HostingController>(rowsScreen());
  const platform::UIColor tint{0.1, 0.1, 0.1, 1};
  NavigationBarAppearance bar;
  bar.background = NavigationBarAppearance::Background::transparent;
  bar.backIndicatorImage = BarImage{
      Image::named("arrow-back").renderingMode(TemplateRenderingMode::template_), tint, {}};
  bar.buttonTitleColor = platform::Color::clear.uiColor();
  auto& item = screen.top->navigationItem();
  item.standardAppearance = bar;
  item.setRightBarButtonItem(std::make_shared<BarButtonItem>(std::nullopt, "exit", [] {}));
  screen.navigation->setViewControllers({first, screen.top}, false);
  screen.window->setRootViewController(screen.navigation);
  screen.window->layoutIfNeeded();
  return screen;
}

void windowScreen(benchmark::State& state) {
  auto screen = makeScreen();
  for (auto _ : state) {
    Painter painter = paintWindow(*screen.window, kScale);
    benchmark::DoNotOptimize(painter.pixel(0, 0));
  }
}
BENCHMARK(windowScreen)->Unit(benchmark::kMicrosecond);

void windowScreenWithAlert(benchmark::State& state) {
  auto screen = makeScreen();
  auto alert =
      std::make_shared<AlertController>("Leave the verification?", "Your progress will be lost.");
  alert->addAction(std::make_shared<AlertAction>("Cancel", AlertAction::Style::cancel));
  alert->addAction(std::make_shared<AlertAction>("Leave", AlertAction::Style::destructive));
  screen.navigation->present(alert, false);
  for (auto _ : state) {
    Painter painter = paintWindow(*screen.window, kScale);
    benchmark::DoNotOptimize(painter.pixel(0, 0));
  }
}
BENCHMARK(windowScreenWithAlert)->Unit(benchmark::kMicrosecond);

// The baseline: the same laid-out tree, painted alone.
void hostedTreeAlone(benchmark::State& state) {
  auto screen = makeScreen();
  const auto& tree = screen.top->tree();
  for (auto _ : state) {
    Painter painter(390, 844, kScale);
    paintTree(*tree->root(), painter);
    benchmark::DoNotOptimize(painter.pixel(0, 0));
  }
}
BENCHMARK(hostedTreeAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
