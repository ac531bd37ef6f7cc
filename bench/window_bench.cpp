// The desktop window's own cost (run under a display: xvfb-run -a): a
// repainted frame of a screen (unchanged, and another screen each frame)
// against the headless painter painting the same hierarchy, both as CPU time of the process; and a
// screen left alone, which paints no frame and should take well under 1 % of a core; and a camera
// preview fed at 30 frames a second, which should take under a quarter of a core.

#include <benchmark/benchmark.h>
#include <glib.h>
#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Core/camera/camera_view.h"
#include "demo/synthetic_camera.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/platform_view.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"
#include "platform/window/desktop_window.h"

namespace {

using namespace platform::ui;
using platform::MainQueue;
using platform::window::DesktopWindow;

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A hosted screen of 24 rows.
std::shared_ptr<controllers::HostingController> rowsScreen(const std::string& kind) {
  std::vector<View> rows;
  for (int i = 0; i < 24; ++i) {
    rows.push_back(Text(kind + " " + std::to_string(i) + ": passport or identity card")
                       .padding(8)
                       .background(platform::Color{0.95, 0.95, 0.97, 1}));
  }
  return std::make_shared<controllers::HostingController>(
      VStack({.spacing = 8}, rows).padding(16).background(platform::Color::white));
}

// A navigation bar over a hosted screen of 24 rows.
std::shared_ptr<controllers::Window> screenWindow() {
  auto navigation = std::make_shared<controllers::NavigationController>();
  navigation->pushViewController(rowsScreen("Document"), false);
  auto window = std::make_shared<controllers::Window>();
  window->setRootViewController(navigation);
  return window;
}

struct OpenWindow {
  std::shared_ptr<controllers::Window> window;
  std::shared_ptr<DesktopWindow> desktop;
  explicit OpenWindow(std::shared_ptr<controllers::Window> shown = screenWindow())
      : window(std::move(shown)), desktop(DesktopWindow::open(window, {"bench", 390, 844})) {
    MainQueue::runUntil([&] { return desktop->paintedFrames() > 0; }, std::chrono::seconds(20));
  }
  ~OpenWindow() {
    desktop->close();
    MainQueue::runUntil([&] { return !desktop->isOpen(); }, std::chrono::seconds(20));
  }
};

void BM_HeadlessPaint(benchmark::State& state) {
  OpenWindow open;
  for (auto _ : state) {
    auto painter = paintWindow(*open.window, 1);
    benchmark::DoNotOptimize(painter.pixelRows().data);
  }
}
BENCHMARK(BM_HeadlessPaint)->Unit(benchmark::kMicrosecond);

// CPU time of the whole process per frame, from the mark to the frame on
// screen; the wait for the display's next frame is not counted.
void BM_WindowRepaint(benchmark::State& state) {
  OpenWindow open;
  for (auto _ : state) {
    const int frames = open.desktop->paintedFrames();
    const double start = cpuSeconds();
    setNeedsDisplay();
    MainQueue::runUntil([&] { return open.desktop->paintedFrames() > frames; },
                        std::chrono::seconds(20));
    state.SetIterationTime(cpuSeconds() - start);
  }
}
BENCHMARK(BM_WindowRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// As above, but every frame shows another screen: a second screen of rows
// pushed and popped in turn (a frame the window can keep nothing of).
void BM_WindowRepaintChanged(benchmark::State& state) {
  OpenWindow open;
  auto& navigation =
      static_cast<controllers::NavigationController&>(*open.window->rootViewController());
  const auto other = rowsScreen("Record");
  bool pushed = false;
  for (auto _ : state) {
    const int frames = open.desktop->paintedFrames();
    const double start = cpuSeconds();
    if (pushed) {
      navigation.popViewController(false);
    } else {
      navigation.pushViewController(other, false);
    }
    pushed = !pushed;
    setNeedsDisplay();
    MainQueue::runUntil([&] { return open.desktop->paintedFrames() > frames; },
                        std::chrono::seconds(20));
    state.SetIterationTime(cpuSeconds() - start);
  }
}
BENCHMARK(BM_WindowRepaintChanged)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The application's loop as it runs it, without the test pump's wake-ups,
// until `done` (asked after each wake-up): frames painted and the share of a
// core the process used.
template <typename Done>
void runLoop(benchmark::State& state, const OpenWindow& open, Done done) {
  const int frames = open.desktop->paintedFrames();
  const double start = cpuSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  while (!done()) g_main_context_iteration(nullptr, TRUE);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
  state.counters["core_percent"] = 100 * (cpuSeconds() - start) / wall.count();
  state.counters["frames"] = (open.desktop->paintedFrames() - frames) / wall.count();
}

// One second of the loop.
void runOneSecond(benchmark::State& state, const OpenWindow& open) {
  bool elapsed = false;
  g_timeout_add_seconds(
      1,
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &elapsed);
  runLoop(state, open, [&] { return elapsed; });
}

// A screen nobody changes.
void BM_IdleWindow(benchmark::State& state) {
  OpenWindow open;
  MainQueue::runUntil([] { return false; }, std::chrono::milliseconds(200));
  for (auto _ : state) runOneSecond(state, open);
}
BENCHMARK(BM_IdleWindow)->Iterations(3)->Unit(benchmark::kMillisecond);

// The synthetic camera's session shown in a hosted preview under a bar,
// a 640 x 480 frame every 33 ms (the process's CPU includes making them),
// for 90 frames.
void BM_CameraPreviewWindow(benchmark::State& state) {
  demo::SyntheticCamera camera(std::chrono::milliseconds(33));
  auto navigation = std::make_shared<controllers::NavigationController>();
  navigation->pushViewController(
      std::make_shared<controllers::HostingController>(
          VStack({Text("Camera"),
                  PlatformViewWrapper(core::CameraView{camera.session()}).frame(std::nullopt, 520)})
              .padding(16)
              .background(platform::Color::white)),
      false);
  auto window = std::make_shared<controllers::Window>();
  window->setRootViewController(navigation);
  OpenWindow open(window);
  // Streaming, the first frames painted.
  MainQueue::runUntil([&] { return camera.framesDelivered() > 5; }, std::chrono::seconds(20));
  constexpr int kFrames = 90;
  for (auto _ : state) {
    const int delivered = camera.framesDelivered();
    runLoop(state, open, [&] { return camera.framesDelivered() >= delivered + kFrames; });
    state.counters["camera_frames"] = camera.framesDelivered() - delivered;
  }
}
BENCHMARK(BM_CameraPreviewWindow)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
