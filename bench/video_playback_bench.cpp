// A 640 x 360 H.264 clip of 4 s (100 frames, written by the recorder) played
// to its end in real time. The kit: the queue player into its frame source,
// each new frame painted by the player layer view into a 640 x 360 canvas
// on the main queue. Beside it, a plain playbin with the same app sink (BGRx,
// synchronised to the clock) whose callback maps each frame and does nothing
// else, its bus read on the main context. The time reported is the CPU time of the whole process
// (all threads) for one play of the clip; the goal is at most 1.2 times the plain one. "stall_ms"
// is the main queue's longest stall while the clip plays: the largest lateness of a 1 ms ticker on
// the main context (goal under 4 ms), in a run of its own since the ticker costs CPU. The plain
// side's stall is what the machine alone gives a main loop that does nothing while a clip plays:
// the floor under the kit's figure. Both sides play once before measuring, so that neither pays for
// loading the plugins or its own first use, turn the main context alike, and stop their pipeline
// outside the measurement. Six plays make a figure: three vary by a tenth from run to run.

#include <benchmark/benchmark.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "Core/ui/components/player_layer_view.h"
#include "bench/process_status.h"
#include "platform/dispatch/main_queue.h"
#include "platform/http/url.h"
#include "platform/media/internal/video_pipeline.h"
#include "platform/media/mp4_recorder.h"
#include "platform/media/player_item.h"
#include "platform/media/queue_player.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/screen_updates.h"
#include "tests/support/media_samples.h"
#include "tests/support/temporary_directory.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr int kFrames = 100;

double processCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

bool playPlain(const std::string& url, const std::function<void()>& played);

const std::string& clipURL() {
  static kit::testing::TemporaryDirectory* directory = nullptr;
  static std::string url;
  if (!directory) {
    directory = new kit::testing::TemporaryDirectory();
    const auto path = directory->path() / "clip.mp4";
    platform::Mp4Recorder::Configuration configuration;
    configuration.path = path;
    configuration.video = platform::Mp4Recorder::Video{
        {platform::VideoCodec::h264,
         kWidth,
         kHeight,
         {1500000, 25.0, platform::H264ProfileLevel::baselineAutoLevel}},
        {}};
    platform::Mp4Recorder recorder(configuration);
    for (int i = 0; i < kFrames; ++i) {
      recorder.appendVideo(*kit::testing::noisyImage(kWidth, kHeight, i), i * 40000);
    }
    recorder.finish();
    url = platform::URL::fileURLWithPath(path.string())->absoluteString();
    // The plugins load at the first play: neither side pays for it.
    playPlain(url, [] {});
  }
  return url;
}

// The main context's longest lateness of a 1 ms tick.
class StallMeter {
 public:
  StallMeter() {
    source_ = g_timeout_source_new(1);
    g_source_set_callback(source_, tick, this, nullptr);
    g_source_attach(source_, g_main_context_default());
  }
  ~StallMeter() {
    g_source_destroy(source_);
    g_source_unref(source_);
  }
  double longestMilliseconds() const { return longest_; }

 private:
  static gboolean tick(gpointer data) {
    auto& meter = *static_cast<StallMeter*>(data);
    const auto now = std::chrono::steady_clock::now();
    if (meter.last_) {
      const double gap = std::chrono::duration<double, std::milli>(now - *meter.last_).count() - 1;
      meter.longest_ = std::max(meter.longest_, gap);
    }
    meter.last_ = now;
    return G_SOURCE_CONTINUE;
  }

  GSource* source_ = nullptr;
  std::optional<std::chrono::steady_clock::time_point> last_;
  double longest_ = 0;
};

struct KitPlay {
  double cpuSeconds = 0;
  double stallMilliseconds = 0;
  bool whole = false;
};

// One play of the clip through the kit, its pipeline stopped after the
// measurement as the plain side's is.
KitPlay playKit(const std::string& url, bool meterStalls) {
  auto player = platform::QueuePlayer::make();
  core::PlayerLayerView view({0, 0, kWidth, kHeight});
  view.setPlayer(player);
  view.setLayerBackgroundColor(platform::Color::black);
  platform::ui::Painter painter(kWidth, kHeight);
  bool ended = false;
  player->setItemEndHandler([&](const auto&) { ended = true; });
  KitPlay play;
  const double cpu = processCpuSeconds();
  // The ticker costs CPU of its own: only the stall run has it.
  std::optional<StallMeter> meter;
  if (meterStalls) meter.emplace();
  player->insert(platform::PlayerItem::make(url), nullptr);
  player->setMuted(true);
  player->setAutomaticallyWaitsToMinimizeStalling(false);
  player->play();
  // The main context turns as the plain side's does, painting what has come.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    if (platform::ui::takeNeedsDisplay()) {
      view.draw(painter);
      benchmark::DoNotOptimize(painter.pixel(1, 1));
    }
  }
  play.cpuSeconds = processCpuSeconds() - cpu;
  play.stallMilliseconds = meter ? meter->longestMilliseconds() : 0;
  play.whole = player->frameSource()->frameCount() == kFrames;
  // Stopped on a worker: the next play's measurement must not take it in.
  player->removeAllItems();
  platform::detail::waitForStoppedPipelines();
  return play;
}

void KitVideoPlayback(benchmark::State& state) {
  const std::string& url = clipURL();
  // The kit's own first use (fonts, queues) is not paid again by a later play.
  playKit(url, false);
  double longestStall = 0;
  for (auto _ : state) {
    const KitPlay play = playKit(url, state.range(0) == 1);
    state.SetIterationTime(play.cpuSeconds);
    longestStall = std::max(longestStall, play.stallMilliseconds);
    if (!play.whole) state.SkipWithError("frames were lost");
  }
  if (state.range(0) == 1) state.counters["stall_ms"] = longestStall;
}

GstFlowReturn mapSample(GstAppSink* sink, gpointer) {
  GstSample* sample = gst_app_sink_pull_sample(sink);
  if (!sample) return GST_FLOW_OK;
  GstVideoInfo info;
  GstVideoFrame frame;
  if (gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) &&
      gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
    benchmark::DoNotOptimize(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    gst_video_frame_unmap(&frame);
  }
  gst_sample_unref(sample);
  return GST_FLOW_OK;
}

gboolean onPlainBusMessage(GstBus*, GstMessage* message, gpointer data) {
  auto& ended = *static_cast<std::optional<bool>*>(data);
  if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) ended = true;
  if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) ended = false;
  return G_SOURCE_CONTINUE;
}

// A playbin into the same app sink as the kit's, asked to play the clip.
GstElement* plainPlaybin(const std::string& url) {
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  GstElement* sink = gst_element_factory_make("appsink", nullptr);
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
  g_object_set(sink, "caps", caps, "sync", TRUE, "enable-last-sample", FALSE, nullptr);
  gst_caps_unref(caps);
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = mapSample;
  gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, nullptr, nullptr);
  guint flags = 0;
  g_object_get(playbin, "flags", &flags, nullptr);
  flags &= ~((1u << 1) | (1u << 2));  // no audio, no subtitles, as the kit's muted player
  g_object_set(playbin, "uri", url.c_str(), "video-sink", sink, "mute", TRUE, "flags", flags,
               nullptr);
  gst_element_set_state(playbin, GST_STATE_PLAYING);
  return playbin;
}

// Plays the clip once; false when it did not reach its end. The pipeline
// is stopped after `played` ran, since the kit's is stopped on a worker.
bool playPlain(const std::string& url, const std::function<void()>& played) {
  gst_init(nullptr, nullptr);
  {
    GstElement* playbin = plainPlaybin(url);
    GstBus* bus = gst_element_get_bus(playbin);
    // The bus is watched on the main context, which turns while the clip
    // plays, as the kit's does.
    std::optional<bool> ended;
    GSource* watch = gst_bus_create_watch(bus);
    g_source_set_callback(watch, G_SOURCE_FUNC(onPlainBusMessage), &ended, nullptr);
    g_source_attach(watch, g_main_context_default());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ended && std::chrono::steady_clock::now() < deadline)
      g_main_context_iteration(nullptr, TRUE);
    g_source_destroy(watch);
    g_source_unref(watch);
    gst_object_unref(bus);
    played();
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
    return ended.value_or(false);
  }
}

void PlainPlaybinPlayback(benchmark::State& state) {
  const std::string& url = clipURL();
  double longestStall = 0;
  for (auto _ : state) {
    std::optional<StallMeter> meter;
    if (state.range(0) == 1) meter.emplace();
    const double cpu = processCpuSeconds();
    if (!playPlain(url, [&] { state.SetIterationTime(processCpuSeconds() - cpu); }))
      state.SkipWithError("no end");
    longestStall = std::max(longestStall, (meter ? meter->longestMilliseconds() : 0));
  }
  if (state.range(0) == 1) state.counters["stall_ms"] = longestStall;
}

// Players made and dropped at about 90 a second, as a screen that comes and
// goes over and over would: 300 of them, each asked to play the clip and
// let go at the next one. The time is the wall time from the first player
// until every pipeline has been freed; "peak_threads" and "peak_rss_mb" are
// the process's most threads and resident memory meanwhile, "rss_after_mb"
// its resident memory once all is freed. The plain side makes the same
// playbins and stops each one synchronously on the main thread when it is
// dropped, the cheapest sane way with the raw library.
constexpr int kChurnPlayers = 300;
constexpr auto kChurnInterval = std::chrono::microseconds(11111);

std::size_t threadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

void resetPeakResidentMemory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs `makeAndDrop` for each player at the churn's pace, sampling the
// threads, then `settle` until all is freed; reports the figures.
void churn(benchmark::State& state, const std::function<void(int)>& makeAndDrop,
           const std::function<void()>& settle) {
  std::size_t peakThreads = 0;
  double peakResident = 0;
  double residentAfter = 0;
  for (auto _ : state) {
    resetPeakResidentMemory();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kChurnPlayers; ++i) {
      makeAndDrop(i);
      const auto next = start + kChurnInterval * (i + 1);
      while (std::chrono::steady_clock::now() < next) g_main_context_iteration(nullptr, FALSE);
      peakThreads = std::max(peakThreads, threadCount());
    }
    settle();
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    peakResident = std::max(peakResident, bench::statusMegabytes("VmHWM"));
    residentAfter = bench::statusMegabytes("VmRSS");
  }
  state.counters["peak_threads"] = static_cast<double>(peakThreads);
  state.counters["peak_rss_mb"] = peakResident;
  state.counters["rss_after_mb"] = residentAfter;
}

void KitPlayerChurn(benchmark::State& state) {
  const std::string& url = clipURL();
  playKit(url, false);
  std::shared_ptr<platform::QueuePlayer> player;
  churn(
      state,
      [&](int) {
        player = platform::QueuePlayer::make();
        player->insert(platform::PlayerItem::make(url), nullptr);
        player->setMuted(true);
        player->play();
      },
      [&] {
        player.reset();
        platform::MainQueue::runUntil([] { return platform::detail::livePipelineCount() == 0; },
                                      std::chrono::seconds(60));
      });
}

void stopPlain(GstElement* playbin) {
  if (!playbin) return;
  gst_element_set_state(playbin, GST_STATE_NULL);
  gst_object_unref(playbin);
}

void PlainPlaybinChurn(benchmark::State& state) {
  const std::string& url = clipURL();
  GstElement* playbin = nullptr;
  churn(
      state,
      [&](int) {
        stopPlain(playbin);
        playbin = plainPlaybin(url);
      },
      [&] {
        stopPlain(playbin);
        playbin = nullptr;
      });
}

}  // namespace

// Arg 0: the CPU time; arg 1: the stall, with the ticker running.
BENCHMARK(KitVideoPlayback)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPlaybinPlayback)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(KitPlayerChurn)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPlaybinChurn)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
