// Help videos over a slow network: the kit's queue player against
// GStreamer's own player (a playbin with its own HTTP source, the same app
// sink as the kit's, no sound, buffering messages ignored) on the same URL
// of a paced server on loopback. Clips: 1280 x 720 H.264 noise with a quiet
// AAC track, 10 s, the index at the front, written with the FFmpeg
// libraries at the start of the run.
//
// FirstFrame/<MB>/<kbit/s>: the time from asking to play to the first
// decoded frame, the kit and GStreamer's player alternating (which goes
// first alternating); kit_s and plain_s are the medians, ratio theirs.
// FirstFrameTable: the same over 1, 4, 8 and 16 MB at 1, 2 and 5 Mbit/s.
// ChunkedFirstFrame/<MB>/<kbit/s>/<ranges>: the same with the clip sent
// chunked (no Content-Length), Range honoured (1) or ignored (0). A side
// that fails to show a frame skips its case, saying why.
// UnrulyServerFirstFrame/<server>: the same against servers that misbehave
// as real ones do; a side that shows no frame says why in the label;
// kit_mb and plain_mb count the MB each side had sent until it was
// dropped at its frame.
// PeakMemory/<players>: the peak resident memory of a process playing the
// 60 MB clip (served as fast as loopback takes it) with that many players
// at once to the end, a fresh process each time, kit and GStreamer's
// player alternating. MemoryAfterRounds: a fresh process plays four rounds
// of four players of the 60 MB clip (each round dropped after 3 s of
// play); its resident memory before the first round and after each.
// LoopedMemory/<server>: the peak resident memory of a fresh process
// looping the 16 MB clip for a minute (larger than the kit's window, so
// each pass reads it again), kit (a player looper) and GStreamer's player
// (the same URI again as each pass ends) alternating.

#include <benchmark/benchmark.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/in_turns.h"
#include "bench/process_status.h"
#include "bench/samples.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/internal/video_pipeline.h"
#include "platform/media/player_item.h"
#include "platform/media/player_looper.h"
#include "platform/media/queue_player.h"
#include "tests/support/paced_clip_server.h"
#include "tests/support/run_program.h"
#include "tests/support/streaming_clip.h"
#include "tests/support/temporary_directory.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using kit::testing::unruly;

constexpr auto kPatience = 120s;

double secondsSince(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

// The clip of `megabytes` MB, written once per run.
const std::string& clipBytes(int megabytes) {
  static auto* directory = new kit::testing::TemporaryDirectory();
  static auto* clips = new std::map<int, std::string>();
  auto& bytes = (*clips)[megabytes];
  if (bytes.empty()) {
    const auto path = directory->path() / (std::to_string(megabytes) + ".mp4");
    // The sound and the container take about 40 kbit/s.
    const std::int64_t bitRate = std::int64_t(megabytes) * 1024 * 1024 * 8 / 10 - 40'000;
    bytes = kit::testing::streamingClipBytes(path, {1280, 720, 10, bitRate, true});
  }
  return bytes;
}

// When a player's first frame came, in seconds from asking to play; or why
// it did not come.
struct FirstFrameTime {
  double seconds = -1;
  std::string failure;
};

// The kit: a muted queue player; the first presented frame's time is
// taken on the decoding thread. A failed item gives its reason.
FirstFrameTime kitFirstFrame(const std::string& url) {
  auto player = platform::QueuePlayer::make();
  std::atomic<Clock::rep> presentedAt = 0;
  player->setFrameObserver([&](const platform::QueuePlayer::PresentedFrame&) {
    Clock::rep expected = 0;
    presentedAt.compare_exchange_strong(expected, Clock::now().time_since_epoch().count());
  });
  const auto start = Clock::now();
  const auto item = platform::PlayerItem::make(url);
  player->insert(item, nullptr);
  player->setMuted(true);
  player->play();
  platform::MainQueue::runUntil(
      [&] { return presentedAt != 0 || item->status() == platform::PlayerItem::Status::failed; },
      kPatience);
  player->setFrameObserver(nullptr);
  const auto at = presentedAt.load();
  FirstFrameTime time;
  if (at != 0) {
    time.seconds = secondsSince(start, Clock::time_point(Clock::duration(at)));
  } else if (const auto& error = item->error()) {
    time.failure = error->localizedFailureReason().value_or(error->localizedDescription());
  } else {
    time.failure = "no first frame in " + std::to_string(kPatience.count()) + " s";
  }
  player.reset();
  platform::MainQueue::runUntil([] { return platform::detail::livePipelineCount() == 0; },
                                kPatience);
  return time;
}

GstFlowReturn firstSample(GstAppSink* sink, gpointer data) {
  auto& at = *static_cast<std::atomic<Clock::rep>*>(data);
  if (GstSample* sample = gst_app_sink_pull_sample(sink)) gst_sample_unref(sample);
  Clock::rep expected = 0;
  at.compare_exchange_strong(expected, Clock::now().time_since_epoch().count());
  return GST_FLOW_OK;
}

// GStreamer's own player: playbin reading the URL with its own HTTP
// source, into an app sink as the kit's (BGRx, synchronised to the clock),
// with no sound or subtitles, as the kit's muted player.
GstElement* plainPlayer(const std::string& url, std::atomic<Clock::rep>* firstAt,
                        GstAppSinkCallbacks* callbacks) {
  GstElement* playbin = gst_element_factory_make("playbin", nullptr);
  GstElement* sink = gst_element_factory_make("appsink", nullptr);
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", nullptr);
  g_object_set(sink, "caps", caps, "sync", TRUE, "enable-last-sample", FALSE, nullptr);
  gst_caps_unref(caps);
  gst_app_sink_set_callbacks(GST_APP_SINK(sink), callbacks, firstAt, nullptr);
  guint flags = 0;
  g_object_get(playbin, "flags", &flags, nullptr);
  flags &= ~((1u << 1) | (1u << 2));
  g_object_set(playbin, "uri", url.c_str(), "video-sink", sink, "mute", TRUE, "flags", flags,
               nullptr);
  return playbin;
}

FirstFrameTime plainFirstFrame(const std::string& url) {
  std::atomic<Clock::rep> at = 0;
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = firstSample;
  GstElement* playbin = plainPlayer(url, &at, &callbacks);
  GstBus* bus = gst_element_get_bus(playbin);
  GstMessage* error = nullptr;
  const auto start = Clock::now();
  gst_element_set_state(playbin, GST_STATE_PLAYING);
  // Waits as the kit's side does, blocked, not spinning a core.
  platform::MainQueue::runUntil(
      [&] {
        if (!error) error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
        return at != 0 || error;
      },
      kPatience);
  gst_element_set_state(playbin, GST_STATE_NULL);
  FirstFrameTime time;
  if (at != 0) {
    time.seconds = secondsSince(start, Clock::time_point(Clock::duration(at.load())));
  } else if (error) {
    GError* reason = nullptr;
    gst_message_parse_error(error, &reason, nullptr);
    time.failure = reason ? reason->message : "an error";
    if (reason) g_error_free(reason);
  } else {
    time.failure = "no first frame in " + std::to_string(kPatience.count()) + " s";
  }
  if (error) gst_message_unref(error);
  gst_object_unref(bus);
  gst_object_unref(playbin);
  return time;
}

// The kit and GStreamer's player in turns on `server`'s clip; a side that
// fails skips the case with its reason.
void firstFrames(benchmark::State& state, kit::testing::PacedClipServer& server,
                 std::size_t clipSize) {
  const std::string url = server.url("/clip.mp4");
  std::vector<double> kit, plain;
  for (auto _ : state) {
    FirstFrameTime kitTime, plainTime;
    bench::timeInTurn<bench::Untimed>(
        kit.size(), [&] { kitTime = kitFirstFrame(url); },
        [&] { plainTime = plainFirstFrame(url); });
    if (kitTime.seconds < 0 || plainTime.seconds < 0) {
      const std::string why =
          (kitTime.seconds < 0 ? "the kit failed: " + kitTime.failure + ". " : "") +
          (plainTime.seconds < 0 ? "GStreamer's player failed: " + plainTime.failure + "." : "");
      state.SkipWithError(why.c_str());
      return;
    }
    kit.push_back(kitTime.seconds);
    plain.push_back(plainTime.seconds);
    state.SetIterationTime(kitTime.seconds);
  }
  bench::reportPair(state, "kit_s", bench::median(kit), "plain_s", bench::median(plain));
  state.counters["clip_mb"] = static_cast<double>(clipSize) / (1024 * 1024);
}

void FirstFrame(benchmark::State& state) {
  gst_init(nullptr, nullptr);
  const std::string& bytes = clipBytes(static_cast<int>(state.range(0)));
  kit::testing::PacedClipServer server(bytes, std::uint64_t(state.range(1)) * 1000 / 8);
  firstFrames(state, server, bytes.size());
}

// The clip sent chunked, without a length, its Range honoured (ranges 1)
// or ignored (0).
void ChunkedFirstFrame(benchmark::State& state) {
  gst_init(nullptr, nullptr);
  const std::string& bytes = clipBytes(static_cast<int>(state.range(0)));
  kit::testing::Manners manners;
  manners.chunked = true;
  manners.honoursRanges = state.range(2) != 0;
  kit::testing::PacedClipServer server(bytes, std::uint64_t(state.range(1)) * 1000 / 8, manners);
  firstFrames(state, server, bytes.size());
}

// A server that misbehaves as real ones do, and the clip it serves.
struct UnrulyServer {
  int megabytes;
  std::uint64_t kbitPerSecond;  // 0: as fast as loopback takes it
  kit::testing::Manners manners;
  // The clip followed by a free atom, 70 MB in all.
  bool overTheCap = false;
};

const std::string& overTheCapBytes() {
  static const auto* bytes =
      new std::string(kit::testing::paddedWithFreeAtom(clipBytes(1), 70 * 1024 * 1024));
  return *bytes;
}

std::string firstFrameSaid(const std::vector<double>& times, const FirstFrameTime& last) {
  if (!last.failure.empty()) return last.failure;
  char said[32];
  std::snprintf(said, sizeof said, "%.2f s", bench::median(times));
  return said;
}

// Each side in turn, each play with a fresh server (a stall is the first
// answer's); unlike firstFrames, a side that fails goes on, its reason in
// the label, since failing may be the right answer. The requests each
// side made before its frame (or failure) are counted too.
void UnrulyServerFirstFrame(benchmark::State& state, UnrulyServer server) {
  gst_init(nullptr, nullptr);
  const std::string& bytes = server.overTheCap ? overTheCapBytes() : clipBytes(server.megabytes);
  // What one side's play cost the server: requests, and MB of the body.
  struct Cost {
    std::vector<double> requests;
    std::vector<double> megabytes;
  };
  const auto play = [&](FirstFrameTime (*side)(const std::string&), std::vector<double>& times,
                        Cost& cost) {
    kit::testing::PacedClipServer paced(bytes, server.kbitPerSecond * 1000 / 8, server.manners);
    const auto time = side(paced.url("/clip.mp4"));
    if (time.seconds >= 0) times.push_back(time.seconds);
    cost.requests.push_back(static_cast<double>(paced.ranges().size()));
    cost.megabytes.push_back(static_cast<double>(paced.bytesSent()) / (1024 * 1024));
    return time;
  };
  std::vector<double> kit, plain;
  Cost kitCost, plainCost;
  FirstFrameTime kitTime, plainTime;
  std::size_t turn = 0;
  for (auto _ : state) {
    bench::timeInTurn<bench::Untimed>(
        turn++, [&] { kitTime = play(kitFirstFrame, kit, kitCost); },
        [&] { plainTime = play(plainFirstFrame, plain, plainCost); });
    state.SetIterationTime(std::max(kitTime.seconds, 0.0));
  }
  if (!kit.empty() && !plain.empty())
    bench::reportPair(state, "kit_s", bench::median(kit), "plain_s", bench::median(plain));
  state.counters["kit_requests"] = bench::median(kitCost.requests);
  state.counters["plain_requests"] = bench::median(plainCost.requests);
  state.counters["kit_mb"] = bench::median(kitCost.megabytes);
  state.counters["plain_mb"] = bench::median(plainCost.megabytes);
  state.SetLabel("kit: " + firstFrameSaid(kit, kitTime) +
                 "; GStreamer: " + firstFrameSaid(plain, plainTime));
}

GstFlowReturn dropSample(GstAppSink* sink, gpointer) {
  if (GstSample* sample = gst_app_sink_pull_sample(sink)) gst_sample_unref(sample);
  return GST_FLOW_OK;
}

void playAgain(GstElement* playbin, gpointer) {
  gchar* uri = nullptr;
  g_object_get(playbin, "current-uri", &uri, nullptr);
  g_object_set(playbin, "uri", uri, nullptr);
  g_free(uri);
}

// In a child process: `players` players of `url` at once, to their end
// (`playFor` zero) or dropped after that long, each pass again from the
// start if `loops`; returns when all are gone.
void playInChild(bool kit, const std::string& url, int players, std::chrono::milliseconds playFor,
                 bool loops) {
  const auto deadline = Clock::now() + (playFor.count() > 0 ? playFor : kPatience);
  if (kit) {
    std::vector<std::shared_ptr<platform::QueuePlayer>> kits;
    std::vector<std::unique_ptr<platform::PlayerLooper>> loopers;
    int ended = 0;
    for (int i = 0; i < players; ++i) {
      auto player = platform::QueuePlayer::make();
      const auto item = platform::PlayerItem::make(url);
      if (loops) {
        loopers.push_back(std::make_unique<platform::PlayerLooper>(player, item));
      } else {
        player->setItemEndHandler([&](const auto&) { ++ended; });
        player->insert(item, nullptr);
      }
      player->setMuted(true);
      player->play();
      kits.push_back(std::move(player));
    }
    platform::MainQueue::runUntil([&] { return ended == players || Clock::now() >= deadline; },
                                  playFor.count() > 0 ? playFor + kPatience : kPatience);
    loopers.clear();
    kits.clear();
    platform::MainQueue::runUntil([] { return platform::detail::livePipelineCount() == 0; },
                                  kPatience);
    return;
  }
  GstAppSinkCallbacks callbacks{};
  callbacks.new_sample = dropSample;
  std::vector<GstElement*> playbins;
  for (int i = 0; i < players; ++i) {
    playbins.push_back(plainPlayer(url, nullptr, &callbacks));
    // Its own way to loop without a gap: the same URI again as a pass ends.
    if (loops) g_signal_connect(playbins.back(), "about-to-finish", G_CALLBACK(playAgain), nullptr);
    gst_element_set_state(playbins.back(), GST_STATE_PLAYING);
  }
  int ended = 0;
  while (ended < players && Clock::now() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
    ended = 0;
    for (auto* playbin : playbins) {
      GstBus* bus = gst_element_get_bus(playbin);
      GstMessage* message = gst_bus_timed_pop_filtered(
          bus, 10 * GST_MSECOND, GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
      if (message) {
        gst_message_unref(message);
        g_object_set_data(G_OBJECT(playbin), "ended", GINT_TO_POINTER(1));
      }
      gst_object_unref(bus);
      if (g_object_get_data(G_OBJECT(playbin), "ended")) ++ended;
    }
  }
  for (auto* playbin : playbins) {
    gst_element_set_state(playbin, GST_STATE_NULL);
    gst_object_unref(playbin);
  }
}

// The child's entry: "--play kit|plain[-loop] <url> <players> <rounds> <play ms> <report
// file>". Writes the resident memory before the first round, after each, and the peak.
int runChild(char** argv) {
  gst_init(nullptr, nullptr);
  const std::string side = argv[2];
  const bool kit = side.starts_with("kit");
  const bool loops = side.ends_with("-loop");
  const std::string url = argv[3];
  const int players = std::atoi(argv[4]);
  const int rounds = std::atoi(argv[5]);
  const std::chrono::milliseconds playFor(std::atoi(argv[6]));
  std::ofstream report(argv[7]);
  report << bench::statusMegabytes("VmRSS");
  for (int round = 0; round < rounds; ++round) {
    playInChild(kit, url, players, playFor, loops);
    report << ' ' << bench::statusMegabytes("VmRSS");
  }
  report << ' ' << bench::statusMegabytes("VmHWM") << '\n';
  return 0;
}

// Runs a fresh process of this program; its report's figures.
std::vector<double> childFigures(bool kit, const std::string& url, int players, int rounds,
                                 int playMilliseconds, bool loops = false) {
  kit::testing::TemporaryDirectory directory;
  const auto report = (directory.path() / "report").string();
  const std::string side = std::string(kit ? "kit" : "plain") + (loops ? "-loop" : "");
  if (!kit::testing::runProgram(
          "/proc/self/exe", {"--play", side, url, std::to_string(players), std::to_string(rounds),
                             std::to_string(playMilliseconds), report}))
    return {};
  std::ifstream in(report);
  std::vector<double> figures;
  for (double figure = 0; in >> figure;) figures.push_back(figure);
  return figures;
}

// Peak resident memory of fresh processes of `players` players of `url`,
// playing for `playMilliseconds` (zero: to the end), kit and GStreamer's
// player alternating.
void peakMemoryInTurns(benchmark::State& state, const std::string& url, int players,
                       int playMilliseconds, bool loops) {
  std::vector<double> kit, plain;
  for (auto _ : state) {
    const auto start = Clock::now();
    std::vector<double> kitFigures, plainFigures;
    bench::timeInTurn<bench::Untimed>(
        kit.size(),
        [&] { kitFigures = childFigures(true, url, players, 1, playMilliseconds, loops); },
        [&] { plainFigures = childFigures(false, url, players, 1, playMilliseconds, loops); });
    if (kitFigures.size() != 3 || plainFigures.size() != 3) {
      state.SkipWithError("a player process failed");
      break;
    }
    kit.push_back(kitFigures.back());
    plain.push_back(plainFigures.back());
    state.SetIterationTime(secondsSince(start, Clock::now()));
  }
  bench::reportPair(state, "kit_peak_mb", bench::median(kit), "plain_peak_mb",
                    bench::median(plain));
}

void PeakMemory(benchmark::State& state) {
  kit::testing::PacedClipServer server(clipBytes(60));
  peakMemoryInTurns(state, server.url("/clip.mp4"), static_cast<int>(state.range(0)), 0, false);
}

void MemoryAfterRounds(benchmark::State& state) {
  kit::testing::PacedClipServer server(clipBytes(60));
  const std::string url = server.url("/clip.mp4");
  for (auto _ : state) {
    const auto start = Clock::now();
    const auto kitFigures = childFigures(true, url, 4, 4, 3000);
    const auto plainFigures = childFigures(false, url, 4, 4, 3000);
    if (kitFigures.size() != 6 || plainFigures.size() != 6) {
      state.SkipWithError("a player process failed");
      break;
    }
    state.SetIterationTime(secondsSince(start, Clock::now()));
    for (std::size_t i = 0; i < 5; ++i) {
      const std::string name = i == 0 ? "before" : "round" + std::to_string(i);
      state.counters["kit_" + name + "_mb"] = kitFigures[i];
      state.counters["plain_" + name + "_mb"] = plainFigures[i];
    }
    state.counters["kit_peak_mb"] = kitFigures[5];
    state.counters["plain_peak_mb"] = plainFigures[5];
  }
}

// The 16 MB clip looped for a minute.
void LoopedMemory(benchmark::State& state, kit::testing::Manners manners) {
  kit::testing::PacedClipServer server(clipBytes(16), 0, manners);
  peakMemoryInTurns(state, server.url("/clip.mp4"), 1, 60'000, true);
}

BENCHMARK(FirstFrame)
    ->ArgsProduct({{1, 8}, {1000, 5000}})
    ->ArgNames({"MB", "kbit"})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
void FirstFrameTable(benchmark::State& state) {
  FirstFrame(state);
}

BENCHMARK(FirstFrameTable)
    ->ArgsProduct({{1, 4, 8, 16}, {1000, 2000, 5000}})
    ->ArgNames({"MB", "kbit"})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ChunkedFirstFrame)
    ->ArgsProduct({{1, 4}, {2000, 5000}, {1, 0}})
    ->ArgNames({"MB", "kbit", "ranges"})
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// The clip's MB, kbit/s (0: loopback speed), the manners, over the cap:
// servers of the network video test's table whose first frame both players
// may show (those that only fail, or only differ after it, are left to the
// test).
#define UNRULY(name, ...)                                                    \
  BENCHMARK_CAPTURE(UnrulyServerFirstFrame, name, UnrulyServer{__VA_ARGS__}) \
      ->Iterations(3)                                                        \
      ->UseManualTime()                                                      \
      ->Unit(benchmark::kMillisecond)
UNRULY(over_the_cap_chunked_with_ranges, 1, 5000, unruly([](auto& m) { m.chunked = true; }), true);
UNRULY(over_the_cap_without_a_length, 1, 5000, unruly([](auto& m) {
         m.chunked = true;
         m.honoursRanges = false;
       }),
       true);
UNRULY(every_answer_cut_halfway, 4, 5000, unruly([](auto& m) {
         m.cutsHalfway = true;
         m.honoursRanges = false;
       }));
UNRULY(larger_than_its_window, 16, 0, {});
UNRULY(partial_without_content_range, 4, 5000,
       unruly([](auto& m) { m.contentRange = kit::testing::Manners::ContentRange::none; }));
UNRULY(partial_naming_another_start, 4, 5000,
       unruly([](auto& m) { m.contentRange = kit::testing::Manners::ContentRange::anotherStart; }));
// Stalls before the first frame: the frame comes once the read is asked again.
UNRULY(stall_before_first_frame, 4, 5000, unruly([](auto& m) { m.firstAnswerStallsAt = 200'000; }));
// A CDN's cap: every range answered with at most 1 MB.
UNRULY(ranges_capped_at_1mb, 4, 5000, unruly([](auto& m) { m.rangesCappedAt = 1024 * 1024; }));
// A link that drops every 64 KB: taken up each time from where it stopped.
UNRULY(cut_every_64kb, 4, 5000, unruly([](auto& m) { m.cutsEvery = 64 * 1024; }));
// Ranges capped at 1 KB: the kit fails after three requests, the player
// asks on.
UNRULY(ranges_capped_at_1kb, 4, 5000, unruly([](auto& m) { m.rangesCappedAt = 1024; }));
#undef UNRULY
BENCHMARK(PeakMemory)
    ->Arg(1)
    ->Arg(4)
    ->ArgName("players")
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(MemoryAfterRounds)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(LoopedMemory, ranges_served, kit::testing::Manners{})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(LoopedMemory, ranges_capped_at_1mb,
                  unruly([](auto& m) { m.rangesCappedAt = 1024 * 1024; })) -> Iterations(1)
    -> UseManualTime() -> Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 8 && std::string(argv[1]) == "--play") return runChild(argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
