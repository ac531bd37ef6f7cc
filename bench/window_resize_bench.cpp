// Resizing the desktop window as a person drags its corner (run under a
// display: xvfb-run -a): 200 sizes asked of the X server 2 ms apart, and
// one resize to 32767 x 2000 points. The kit's window showing a navigation
// bar over 24 rows against a plain GTK drawing area painting 24 rows with
// Cairo and Pango, resized the same way, alternating round by round.
//
// Per window: the longest main-loop turn while the sizes come (the time
// between two polls, in which no input is handled: "turn_ms"), the time
// from the last size asked to the first frame painted at it ("settle_ms"),
// the paints of the round, up to 300 ms after it settled ("paints"), and
// the most layouts and paints in one frame of GTK's frame clock
// ("layouts_per_frame", "paints_per_frame"); medians of the rounds
// ("unsettled": rounds whose last size never came, left out). Goal:
// one layout and one paint per frame, the longest turn and the settling
// within twice the plain drawing area's.

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/in_turns.h"
#include "bench/samples.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"
#include "platform/window/desktop_window.h"
#include "platform/window/tests/command_output.h"

namespace {

using namespace platform::ui;
using platform::MainQueue;
using platform::window::DesktopWindow;
using platform::window::testing::run;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 24;
constexpr int kOpenWidth = 390;
constexpr int kOpenHeight = 844;

double milliseconds(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

struct Size2 {
  int width;
  int height;
  bool operator==(const Size2&) const = default;
};

// A drag of the corner: wider by 8 for 100 steps, then narrower by 6,
// lower by 1 all along, so no size comes twice; portrait and landscape.
std::vector<Size2> dragSizes() {
  std::vector<Size2> sizes;
  int width = kOpenWidth;
  for (int step = 0; step < 200; ++step) {
    width += step < 100 ? 8 : -6;
    sizes.push_back({width, kOpenHeight - 1 - step});
  }
  return sizes;
}

// The toplevel GTK shows with `title`.
GtkWidget* toplevelTitled(const std::string& title) {
  GListModel* toplevels = gtk_window_get_toplevels();
  for (guint i = 0; i < g_list_model_get_n_items(toplevels); ++i) {
    auto* window = static_cast<GtkWindow*>(g_list_model_get_item(toplevels, i));
    g_object_unref(window);  // the list holds it
    const char* shown = gtk_window_get_title(window);
    if (shown != nullptr && title == shown) return GTK_WIDGET(window);
  }
  return nullptr;
}

// The longest stretch between two polls of the main loop: a turn in which
// no event is handled.
class TurnWatch {
 public:
  TurnWatch() {
    watch_ = this;
    returned_ = Clock::now();
    g_main_context_set_poll_func(nullptr, poll);
  }
  ~TurnWatch() {
    g_main_context_set_poll_func(nullptr, nullptr);
    watch_ = nullptr;
  }
  TurnWatch(const TurnWatch&) = delete;
  TurnWatch& operator=(const TurnWatch&) = delete;
  Clock::duration longest() const { return longest_; }

 private:
  static gint poll(GPollFD* fds, guint count, gint timeout) {
    watch_->longest_ = std::max(watch_->longest_, Clock::now() - watch_->returned_);
    const gint ready = g_poll(fds, count, timeout);
    watch_->returned_ = Clock::now();
    return ready;
  }
  static inline TurnWatch* watch_ = nullptr;
  Clock::time_point returned_;
  Clock::duration longest_{};
};

// What a window tells the measuring: its content size, layouts and paints.
struct Watched {
  GtkWidget* toplevel = nullptr;
  std::function<Size2()> contentSize;
  std::function<int()> layouts;
  std::function<int()> paints;
};

struct Round {
  double turn;
  // None: the last size never came (the X server or GTK kept another).
  std::optional<double> settle;
  int paints;
  int layoutsPerFrame;
  int paintsPerFrame;
};

// Per frame of the toplevel's clock: the most layouts and paints in one,
// and when a frame first painted the final size.
struct FrameWatch {
  const Watched& watched;
  Size2 final;
  int layouts = 0;
  int paints = 0;
  int mostLayouts = 0;
  int mostPaints = 0;
  std::atomic<bool> allAsked = false;
  Clock::time_point lastAsked{};
  std::optional<Clock::time_point> settled{};

  static void afterPaint(GdkFrameClock*, gpointer data) { static_cast<FrameWatch*>(data)->frame(); }
  void frame() {
    const int nowLayouts = watched.layouts();
    const int nowPaints = watched.paints();
    mostLayouts = std::max(mostLayouts, nowLayouts - layouts);
    mostPaints = std::max(mostPaints, nowPaints - paints);
    const bool painted = nowPaints > paints;
    layouts = nowLayouts;
    paints = nowPaints;
    if (allAsked && !settled && painted && watched.contentSize() == final) settled = Clock::now();
  }
};

// The X window of `toplevel` and how much larger it is than the content.
struct XWindow {
  std::string id;
  Size2 frame;
};

XWindow xWindowOf(const std::string& title, const Watched& watched) {
  std::string id = run({"xdotool", "search", "--sync", "--name", "^" + title + "$"});
  id = id.substr(0, id.find('\n'));
  const std::string shell = run({"xdotool", "getwindowgeometry", "--shell", id});
  const auto value = [&](const std::string& key) {
    const auto at = shell.find(key + "=");
    return at == std::string::npos ? 0 : std::stoi(shell.substr(at + key.size() + 1));
  };
  const Size2 content = watched.contentSize();
  return {id, {value("WIDTH") - content.width, value("HEIGHT") - content.height}};
}

// Asks the X server for each size of the X window in turn from a thread (as a window
// manager's configures come, whatever the window is doing) while the main
// loop runs, until the window painted the last size.
Round resizeAndSettle(const Watched& watched, const XWindow& x, const std::vector<Size2>& sizes) {
  const Size2 last = sizes.back();
  FrameWatch frames{watched, {last.width - x.frame.width, last.height - x.frame.height}};
  frames.layouts = watched.layouts();
  frames.paints = watched.paints();
  GdkFrameClock* clock = gtk_widget_get_frame_clock(watched.toplevel);
  const gulong handler =
      g_signal_connect(clock, "after-paint", G_CALLBACK(FrameWatch::afterPaint), &frames);
  std::vector<std::string> command{"xdotool"};
  for (const auto& size : sizes) {
    if (command.size() > 1) command.insert(command.end(), {"sleep", "0.002"});
    command.insert(command.end(),
                   {"windowsize", x.id, std::to_string(size.width), std::to_string(size.height)});
  }
  TurnWatch turns;
  std::thread asker([&] {
    run(command);
    frames.lastAsked = Clock::now();
    frames.allAsked = true;
    g_main_context_wakeup(nullptr);
  });
  // Wakes the loop now and then, so the guard is looked at.
  const guint guard = g_timeout_add(
      100, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  // A further 300 ms once settled: what the window does after the size
  // came counts too.
  const auto start = Clock::now();
  const auto done = [&] {
    const auto now = Clock::now();
    return frames.settled ? now - *frames.settled > std::chrono::milliseconds(300)
                          : now - start > std::chrono::seconds(30);
  };
  const int paintsBefore = watched.paints();
  while (!done()) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(guard);
  asker.join();
  g_signal_handler_disconnect(clock, handler);
  return {milliseconds(turns.longest()),
          frames.settled ? std::optional(milliseconds(*frames.settled - frames.lastAsked))
                         : std::nullopt,
          watched.paints() - paintsBefore, frames.mostLayouts, frames.mostPaints};
}

// The kit's window: a navigation bar over a hosted screen of 24 rows whose
// layouts are counted.
class CountedRows : public controllers::HostingController {
 public:
  CountedRows() : HostingController(rows()) {}
  int layouts = 0;

 protected:
  void viewDidLayoutSubviews() override { ++layouts; }

 private:
  static View rows() {
    std::vector<View> rows;
    for (int i = 0; i < kRows; ++i) {
      rows.push_back(Text("Document " + std::to_string(i) + ": passport or identity card")
                         .padding(8)
                         .background(platform::Color{0.95, 0.95, 0.97, 1}));
    }
    return VStack({.spacing = 8}, rows).padding(16).background(platform::Color::white);
  }
};

struct KitWindow {
  std::shared_ptr<CountedRows> rows = std::make_shared<CountedRows>();
  std::shared_ptr<controllers::Window> window = std::make_shared<controllers::Window>();
  std::shared_ptr<DesktopWindow> desktop;
  Watched watched;

  KitWindow() {
    auto navigation = std::make_shared<controllers::NavigationController>();
    navigation->pushViewController(rows, false);
    window->setRootViewController(navigation);
    desktop = DesktopWindow::open(window, {"kit resized", kOpenWidth, kOpenHeight});
    MainQueue::runUntil([&] { return desktop->isIdle(); }, std::chrono::seconds(20));
    watched = {toplevelTitled("kit resized"),
               [this] {
                 const auto size = window->bounds().size();
                 return Size2{static_cast<int>(size.width), static_cast<int>(size.height)};
               },
               [this] { return rows->layouts; }, [this] { return desktop->paintedFrames(); }};
  }
  ~KitWindow() {
    desktop->close();
    MainQueue::runUntil([&] { return !desktop->isOpen(); }, std::chrono::seconds(20));
  }
};

// The plain window: a GTK drawing area that paints 24 rows with Cairo and
// Pango on each draw, one layout reused.
struct PlainWindow {
  GtkWidget* toplevel = nullptr;
  GtkWidget* area = nullptr;
  PangoLayout* layout = nullptr;
  int allocations = 0;
  int draws = 0;
  Watched watched;

  PlainWindow() {
    toplevel = gtk_window_new();
    g_object_ref(toplevel);
    gtk_window_set_title(GTK_WINDOW(toplevel), "plain resized");
    gtk_window_set_default_size(GTK_WINDOW(toplevel), kOpenWidth, kOpenHeight);
    area = gtk_drawing_area_new();
    gtk_drawing_area_set_draw_func(GTK_DRAWING_AREA(area), draw, this, nullptr);
    void (*resized)(GtkDrawingArea*, int, int, gpointer) = [](GtkDrawingArea*, int, int,
                                                              gpointer data) {
      ++static_cast<PlainWindow*>(data)->allocations;
    };
    g_signal_connect(area, "resize", G_CALLBACK(resized), this);
    gtk_window_set_child(GTK_WINDOW(toplevel), area);
    gtk_window_present(GTK_WINDOW(toplevel));
    MainQueue::runUntil([&] { return draws > 0; }, std::chrono::seconds(20));
    watched = {toplevel,
               [this] {
                 return Size2{gtk_widget_get_width(area), gtk_widget_get_height(area)};
               },
               [this] { return allocations; }, [this] { return draws; }};
  }
  ~PlainWindow() {
    gtk_window_destroy(GTK_WINDOW(toplevel));
    g_object_unref(toplevel);
    if (layout != nullptr) g_object_unref(layout);
  }

  static void draw(GtkDrawingArea*, cairo_t* cr, int width, int, gpointer data) {
    auto* self = static_cast<PlainWindow*>(data);
    ++self->draws;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    if (self->layout == nullptr) self->layout = pango_cairo_create_layout(cr);
    pango_layout_set_width(self->layout, (width - 48) * PANGO_SCALE);
    double y = 60;
    for (int i = 0; i < kRows; ++i) {
      const std::string text = "Document " + std::to_string(i) + ": passport or identity card";
      pango_layout_set_text(self->layout, text.c_str(), -1);
      int height = 0;
      pango_layout_get_pixel_size(self->layout, nullptr, &height);
      cairo_set_source_rgb(cr, 0.95, 0.95, 0.97);
      cairo_rectangle(cr, 16, y, width - 32, height + 16);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_move_to(cr, 24, y + 8);
      pango_cairo_show_layout(cr, self->layout);
      y += height + 24;
    }
  }
};

// Rounds of the same resizes, the kit and the plain window in turn, which
// goes first alternating, each back to its open size after its round; the
// medians of each.
void compare(benchmark::State& state, const std::vector<Size2>& sizes, int roundCount) {
  KitWindow kit;
  PlainWindow plain;
  const XWindow kitX = xWindowOf("kit resized", kit.watched);
  const XWindow plainX = xWindowOf("plain resized", plain.watched);
  const std::vector<Size2> back{{kOpenWidth, kOpenHeight}};
  std::vector<Round> kitRounds;
  std::vector<Round> plainRounds;
  const auto resizeRound = [&](const Watched& watched, const XWindow& x, std::vector<Round>& into) {
    into.push_back(resizeAndSettle(watched, x, sizes));
    resizeAndSettle(watched, x, back);
  };
  for (auto _ : state) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(roundCount); ++i) {
      bench::timeInTurn<bench::Untimed>(
          i, [&] { resizeRound(kit.watched, kitX, kitRounds); },
          [&] { resizeRound(plain.watched, plainX, plainRounds); });
    }
  }
  const auto report = [&](const std::string& prefix, const std::vector<Round>& measured) {
    std::vector<double> turns;
    std::vector<double> settles;
    std::vector<double> painted;
    int layouts = 0;
    int paints = 0;
    for (const auto& round : measured) {
      turns.push_back(round.turn);
      if (round.settle) settles.push_back(*round.settle);
      painted.push_back(round.paints);
      layouts = std::max(layouts, round.layoutsPerFrame);
      paints = std::max(paints, round.paintsPerFrame);
    }
    state.counters[prefix + "turn_ms"] = bench::median(turns);
    state.counters[prefix + "settle_ms"] = bench::median(settles);
    state.counters[prefix + "unsettled"] = static_cast<double>(measured.size() - settles.size());
    state.counters[prefix + "paints"] = bench::median(painted);
    state.counters[prefix + "layouts_per_frame"] = layouts;
    state.counters[prefix + "paints_per_frame"] = paints;
  };
  report("", kitRounds);
  report("plain_", plainRounds);
}

// 200 sizes of a drag; five rounds.
void BM_DragResize(benchmark::State& state) {
  compare(state, dragSizes(), 5);
}
BENCHMARK(BM_DragResize)->Iterations(1)->Unit(benchmark::kMillisecond);

// As wide as X allows a window, 2000 high; two rounds.
void BM_WideResize(benchmark::State& state) {
  compare(state, {{32767, 2000}}, 2);
}
BENCHMARK(BM_WideResize)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
