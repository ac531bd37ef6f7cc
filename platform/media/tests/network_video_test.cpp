// Videos at http(s) URLs, streamed through the kit's HTTP session as a
// streaming player reads them: real MP4 clips (H.264 and AAC, written with
// the FFmpeg libraries) from servers on loopback. Verdicts wait on the
// events themselves (a frame, an end, a failed item); deadlines run on
// virtual clocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/dispatch/main_queue.h"
#include "platform/media/internal/network_video.h"
#include "platform/media/internal/stream_state.h"
#include "platform/media/internal/stream_window.h"
#include "platform/media/internal/video_pipeline.h"
#include "platform/media/player_item.h"
#include "platform/media/player_looper.h"
#include "platform/media/queue_player.h"
#include "platform/media/tests/playing_player.h"
#include "platform/ui/virtual_clock.h"
#include "tests/support/paced_clip_server.h"
#include "tests/support/raw_loopback_server.h"
#include "tests/support/row_name.h"
#include "tests/support/streaming_clip.h"
#include "tests/support/temporary_directory.h"
#include "tools/sandbox-service/sandbox_service.h"

// A namespace of its own: the test files of a batch share a translation unit.
namespace platform::streamed {
namespace {

using namespace std::chrono_literals;
using kit::testing::unruly;

// A hang guard, not a verdict on speed.
constexpr auto kPatience = 60s;

bool waitFor(const std::function<bool()>& condition) {
  return MainQueue::runUntil(condition, kPatience);
}

class NetworkVideoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { directory = new kit::testing::TemporaryDirectory(); }
  static void TearDownTestSuite() {
    clips.clear();
    delete directory;
    directory = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(waitFor([] { return detail::livePipelineCount() == 0; }));
  }

  // The "front" or "end" clip (where its index is), written on first use:
  // ctest runs each case in a process of its own, and most need one or none.
  static const std::string& clip(const std::string& name) {
    std::string& bytes = clips[name];
    if (bytes.empty()) {
      // Four seconds at 8 Mbit/s: about 4 MB.
      bytes = kit::testing::streamingClipBytes(directory->path() / (name + ".mp4"),
                                               {640, 360, 4, 8'000'000, name == "front"});
    }
    return bytes;
  }

  std::shared_ptr<ui::VirtualClock> clock = std::make_shared<ui::VirtualClock>();
  static inline kit::testing::TemporaryDirectory* directory = nullptr;
  static inline std::map<std::string, std::string> clips;
};

struct PartlySentRow {
  std::string name;
  std::string clip;
  // Looping runs the stream as a segment: a flushing seek at its first
  // preroll, while its source waits for bytes the server holds.
  bool looping;
};

class PartlySentClipTest : public NetworkVideoTest,
                           public ::testing::WithParamInterface<PartlySentRow> {};

// The server sends the first half of the clip and holds the rest of its
// pictures: the first frame comes all the same, from the bytes already
// there, and the clip plays to its end (or loops) once the rest follows. A
// clip whose index is at its end (its last bytes, not held), over a
// megabyte past what has come, has it read first by a range request.
TEST_P(PartlySentClipTest, TheFirstFrameShowsBeforeTheWholeClipHasBeenSent) {
  const std::string bytes = clip(GetParam().clip);
  kit::testing::PacedClipServer server(bytes, 2'000'000);
  server.hold(bytes.size() / 2, bytes.size() - 64 * 1024);
  const std::string url = server.url("/clip.mp4");
  std::shared_ptr<QueuePlayer> player;
  std::unique_ptr<PlayerLooper> looper;
  if (GetParam().looping) {
    player = QueuePlayer::make(clock);
    looper = std::make_unique<PlayerLooper>(player, PlayerItem::make(url));
    player->setMuted(true);
    player->play();
  } else {
    player = platform::testing::playingPlayer(url, clock);
  }
  std::atomic<bool> presented = false;
  player->setFrameObserver([&](const QueuePlayer::PresentedFrame&) { presented = true; });
  std::shared_ptr<PlayerItem> ended;
  player->setItemEndHandler([&](const auto& item) { ended = item; });

  ASSERT_TRUE(waitFor([&] { return presented.load(); })) << "no first frame from half the clip";
  EXPECT_EQ(player->currentItem()->status(), PlayerItem::Status::readyToPlay);
  // The premise: the hold kept the clip's middle back, and the answers
  // together (range requests read some bytes again) sent less than a clip.
  EXPECT_LT(server.bytesSent(), bytes.size())
      << "a clip's worth sent before the first frame: the hold failed, or much was read twice";
  if (GetParam().clip == "end") {
    // Every read asks a range, the first from the start.
    const auto ranges = server.ranges();
    EXPECT_TRUE(std::any_of(ranges.begin(), ranges.end(), [](const auto& range) {
      return range != "bytes=0-";
    })) << "the index was read without a range request";
  }

  server.release();
  if (looper) {
    ASSERT_TRUE(waitFor([&] { return looper->loopCount() >= 1; }));
  } else {
    ASSERT_TRUE(waitFor([&] { return ended != nullptr; }));
    EXPECT_EQ(ended->status(), PlayerItem::Status::readyToPlay);
  }
  player->setFrameObserver(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Clips, PartlySentClipTest,
                         ::testing::Values(PartlySentRow{"IndexAtTheFront", "front", false},
                                           PartlySentRow{"IndexAtTheEnd", "end", false},
                                           PartlySentRow{"Looped", "front", true}),
                         kit::testing::RowName());

// A clip larger than what is kept of a stream loops: each pass reads its
// start again, by a range request.
TEST_F(NetworkVideoTest, AClipLargerThanItsWindowLoops) {
  const auto path = directory->path() / "large.mp4";
  // Five seconds at 16 Mbit/s: about 10 MB.
  const std::string bytes = kit::testing::streamingClipBytes(path, {640, 360, 5, 16'000'000, true});
  ASSERT_GT(bytes.size(), detail::NetworkVideo::windowCapacity);
  kit::testing::PacedClipServer server(bytes);
  auto player = QueuePlayer::make(clock);
  PlayerLooper looper(player, PlayerItem::make(server.url("/large.mp4")));
  player->setMuted(true);
  player->play();
  ASSERT_TRUE(waitFor([&] { return looper.loopCount() >= 1; }));
  // The first pass asks once; the loop's request follows its seek.
  ASSERT_TRUE(waitFor([&] { return server.ranges().size() >= 2; }));
  ASSERT_TRUE(waitFor([&] { return player->currentTime() > MediaTime::make(1, 1); }));
  EXPECT_EQ(player->currentItem()->status(), PlayerItem::Status::readyToPlay);
  const auto ranges = server.ranges();
  EXPECT_EQ(ranges[0], "bytes=0-");
  EXPECT_EQ(ranges[1], "bytes=0-");
}

// Servers that misbehave as real ones do, each with what the kit asks of
// it (requests and bytes) and what the application is told: played to its
// end, looped, or failed and why. Counts and reasons, not durations.
struct UnrulyServerRow {
  std::string name;
  // "front" or "end" (4 MB, the index at the front or at the end), "small"
  // (0.8 MB), "large" or "largeEnd" (10 MB, more than a window), "sixteen"
  // or "sixteenEnd" (16 MB in four seconds) or "overCap" (the front clip
  // followed by a free atom, 70 MB in all).
  std::string clip;
  kit::testing::Manners manners;
  bool looping = false;
  // Every answer stops at the body's half: for good, or until the first
  // frame has shown (no read may wait for the rest before it); or all but
  // its last 64 KB (an index at the end) until then.
  enum class Hold { none, forGood, untilFirstFrame, middleUntilFirstFrame } hold = Hold::none;
  // None: it plays (to its end, or loops).
  std::optional<std::string> failure;
  std::size_t minimumRequests = 1;
  std::size_t maximumRequests = 1;
  // Bytes sent at most, in bodies.
  double maximumBodies = 1.0;
  // The clip the server serves once it was republished (`republishedFrom`).
  std::string republished = {};
  // The server goes silent: the players wait a short while for a byte.
  // Others keep the usual limit, so that no verdict hangs on the load.
  bool stalls = false;
};

using Said = kit::testing::Manners::ContentRange;
using Hold = UnrulyServerRow::Hold;

class UnrulyServerTest : public NetworkVideoTest,
                         public ::testing::WithParamInterface<UnrulyServerRow> {
 protected:
  static const std::string& body(const std::string& name) {
    if (name == "front" || name == "end") return clip(name);
    std::string& bytes = clips[name];
    if (!bytes.empty()) return bytes;
    if (name == "small") {
      // Four seconds at 1.6 Mbit/s: about 0.8 MB, less than the look a
      // random-access reader takes for a jump.
      bytes = kit::testing::streamingClipBytes(directory->path() / "small.mp4",
                                               {640, 360, 4, 1'600'000, true});
    } else if (name == "sixteen" || name == "sixteenEnd") {
      // Four seconds at 32 Mbit/s: about 16 MB, two windows.
      bytes = kit::testing::streamingClipBytes(directory->path() / (name + ".mp4"),
                                               {640, 360, 4, 32'000'000, name == "sixteen"});
    } else if (name == "large" || name == "largeEnd") {
      // Five seconds at 16 Mbit/s: about 10 MB.
      bytes = kit::testing::streamingClipBytes(directory->path() / (name + ".mp4"),
                                               {640, 360, 5, 16'000'000, name == "large"});
    } else {
      bytes = kit::testing::paddedWithFreeAtom(clip("front"), 70 * 1024 * 1024);
    }
    return bytes;
  }

  // How long the clip plays, in seconds.
  static double seconds(const std::string& name) { return name.starts_with("large") ? 5 : 4; }
};

TEST_P(UnrulyServerTest, RequestsBytesAndWhatTheApplicationIsTold) {
  const auto& row = GetParam();
  const std::string& bytes = body(row.clip);
  kit::testing::PacedClipServer server(bytes, 0, row.manners,
                                       row.republished.empty() ? "" : body(row.republished));
  if (row.hold == Hold::middleUntilFirstFrame) {
    server.hold(bytes.size() / 2, bytes.size() - 64 * 1024);
  } else if (row.hold != Hold::none) {
    server.hold(bytes.size() / 2, bytes.size());
  }
  auto player = QueuePlayer::make(clock);
  // Short, so that no case waits long on a stall.
  if (row.stalls) detail::setStallLimit(*player, 500ms);
  std::unique_ptr<PlayerLooper> looper;
  if (row.looping) {
    looper = std::make_unique<PlayerLooper>(player, PlayerItem::make(server.url("/clip.mp4")));
  } else {
    player->insert(PlayerItem::make(server.url("/clip.mp4")), nullptr);
  }
  player->setMuted(true);
  player->play();
  std::atomic<int> presented = 0;
  // The latest frame of the clip shown, in milliseconds into it.
  std::atomic<std::int64_t> reached = 0;
  player->setFrameObserver([&](const QueuePlayer::PresentedFrame& frame) {
    ++presented;
    const auto at = std::int64_t(frame.itemTime.seconds() * 1000);
    if (at > reached) reached = at;
  });
  std::shared_ptr<PlayerItem> ended;
  player->setItemEndHandler([&](const auto& item) { ended = item; });
  ASSERT_TRUE(waitFor([&] { return player->currentItem() != nullptr; }));
  const auto item = player->currentItem();
  if (row.hold == Hold::untilFirstFrame || row.hold == Hold::middleUntilFirstFrame) {
    ASSERT_TRUE(waitFor([&] {
      return presented > 0 || item->status() == PlayerItem::Status::failed;
    })) << "no first frame while the rest of the body was held back";
    EXPECT_EQ(item->status(), PlayerItem::Status::readyToPlay)
        << (item->error() ? item->error()->localizedFailureReason().value_or("") : "");
    // The bytes before the hold; those of a clip whose index is at its end
    // twice at most (read again after the jump to it), and its index.
    const auto before =
        row.hold == Hold::untilFirstFrame ? bytes.size() / 2 : bytes.size() / 2 * 2 + 64 * 1024;
    EXPECT_LE(server.bytesSent(), before) << "the hold failed";
    server.release();
  }

  std::string told;
  if (row.failure) {
    ASSERT_TRUE(waitFor([&] { return item->status() == PlayerItem::Status::failed; }))
        << "played, or neither played nor failed";
    ASSERT_NE(item->error(), nullptr);
    EXPECT_EQ(item->error()->code(), PlayerItem::cannotPlay);
    told = item->error()->localizedFailureReason().value_or("");
    EXPECT_EQ(told, *row.failure);
  } else if (looper) {
    // Frames after the loop, a second's worth, not only a rising count.
    ASSERT_TRUE(waitFor(
        [&] { return looper->loopCount() >= 1 || item->status() == PlayerItem::Status::failed; }));
    const int before = presented;
    ASSERT_TRUE(waitFor([&] {
      return presented >= before + 25 || item->status() == PlayerItem::Status::failed;
    })) << "no frames after the loop";
    EXPECT_EQ(item->status(), PlayerItem::Status::readyToPlay)
        << (item->error() ? item->error()->localizedFailureReason().value_or("") : "");
    told = "looped";
  } else {
    ASSERT_TRUE(
        waitFor([&] { return ended != nullptr || item->status() == PlayerItem::Status::failed; }));
    EXPECT_EQ(item->status(), PlayerItem::Status::readyToPlay)
        << (item->error() ? item->error()->localizedFailureReason().value_or("") : "");
    told = "played to its end";
  }
  player->setFrameObserver(nullptr);
  if (!row.failure) {
    // All of it, not a piece taken for the whole.
    EXPECT_GE(reached, std::int64_t(seconds(row.clip) * 1000) - 500)
        << "shown up to " << reached << " ms";
  }
  const auto ranges = server.ranges();
  const auto sent = server.bytesSent();
  // A looped row's figures are for the two passes it waits for; the player
  // may have begun more by now, each allowed as much again.
  const auto passes = looper ? looper->loopCount() + 1 : 1;
  const double perTwoPasses = std::max(1.0, double(passes) / 2);
  std::cout << row.name << ": " << ranges.size() << " requests, " << sent << " bytes of "
            << bytes.size() << ", " << told << " (" << passes << " passes)\n";
  EXPECT_GE(ranges.size(), row.minimumRequests);
  EXPECT_LE(double(ranges.size()), double(row.maximumRequests) * perTwoPasses) << [&] {
    std::string asked;
    for (std::size_t i = 0; i < std::min<std::size_t>(ranges.size(), 12); ++i)
      asked += "[" + ranges[i] + "] ";
    return asked;
  }();
  EXPECT_LE(double(sent), row.maximumBodies * double(bytes.size()) * perTwoPasses);
  if (row.manners.firstAnswerStallsAt) {
    // Taken up from where the bytes stopped, not from the start.
    ASSERT_GE(ranges.size(), 2u);
    unsigned long long from = 0;
    ASSERT_EQ(std::sscanf(ranges[1].c_str(), "bytes=%llu-", &from), 1) << ranges[1];
    EXPECT_GT(from, 0u);
    EXPECT_LE(from, *row.manners.firstAnswerStallsAt);
  }
  if (row.manners.validator != kit::testing::Manners::Validator::none) {
    // Every later range asks for the first validator's resource, and no other.
    const auto ifRanges = server.ifRanges();
    for (std::size_t i = row.manners.validatorFrom + 1; i < ranges.size(); ++i) {
      if (!ranges[i].empty()) {
        EXPECT_EQ(ifRanges[i], server.validator()) << "request " << i;
      }
    }
  }
}

kit::testing::Manners chunked(bool honoursRanges) {
  kit::testing::Manners manners;
  manners.chunked = true;
  manners.honoursRanges = honoursRanges;
  return manners;
}

kit::testing::Manners cutHalfwayWithoutRanges() {
  kit::testing::Manners manners;
  manners.honoursRanges = false;
  manners.cutsHalfway = true;
  return manners;
}

kit::testing::Manners saying(Said said) {
  kit::testing::Manners manners;
  manners.contentRange = said;
  return manners;
}

kit::testing::Manners cutEvery(std::uint64_t bytes) {
  kit::testing::Manners manners;
  manners.cutsEvery = bytes;
  return manners;
}

kit::testing::Manners cappedAt(std::uint64_t bytes) {
  kit::testing::Manners manners;
  manners.rangesCappedAt = bytes;
  return manners;
}

kit::testing::Manners firstAnswerStalling() {
  kit::testing::Manners manners;
  manners.firstAnswerStallsAt = 2'000'000;
  return manners;
}

using Validator = kit::testing::Manners::Validator;
constexpr std::uint64_t kMegabyte = 1024 * 1024;
constexpr const char* kChanged = "Its video changed on its server";

INSTANTIATE_TEST_SUITE_P(
    Servers, UnrulyServerTest,
    ::testing::Values(
        // A length over the cap, here from the first answer's
        // Content-Range: too large at once, and not asked again.
        UnrulyServerRow{"OverTheCapChunkedWithRanges", "overCap", chunked(true), false, Hold::none,
                        "Its stream is larger than the 64 MB allowed", 1, 1, 0.5},
        // Without a length, only what the demuxer reads is taken: the
        // clip at its front plays, and the body is never read to the cap.
        UnrulyServerRow{"OverTheCapWithoutALength", "overCap", chunked(false), false, Hold::none,
                        std::nullopt, 1, 1, 0.5},
        // Taken up once from where it broke; the take-up brings nothing new.
        UnrulyServerRow{"EveryAnswerCutHalfway", "front", cutHalfwayWithoutRanges(), false,
                        Hold::none, "The connection to its server was lost", 2, 2, 1.0},
        // The first answer's Content-Range tells the length: read as a
        // file, and no look past the end asks again.
        UnrulyServerRow{"ChunkedWithRanges", "front", chunked(true), false, Hold::none,
                        std::nullopt, 1, 1, 1.0},
        UnrulyServerRow{"ChunkedWithRangesLooped", "front", chunked(true), true, Hold::none,
                        std::nullopt, 1, 1, 1.0},
        UnrulyServerRow{"SmallChunkedWithRangesHeldBack", "small", chunked(true), false,
                        Hold::untilFirstFrame, std::nullopt, 1, 1, 1.0},
        // No length: read in order, never past its end.
        UnrulyServerRow{"ChunkedWithoutRanges", "front", chunked(false), false, Hold::none,
                        std::nullopt, 1, 1, 1.0},
        UnrulyServerRow{"ChunkedWithoutRangesLooped", "front", chunked(false), true, Hold::none,
                        std::nullopt, 1, 1, 1.0},
        UnrulyServerRow{"ChunkedWithoutRangesHeldBack", "front", chunked(false), false,
                        Hold::untilFirstFrame, std::nullopt, 1, 1, 1.0},
        UnrulyServerRow{"SmallChunkedWithoutRangesHeldBack", "small", chunked(false), false,
                        Hold::untilFirstFrame, std::nullopt, 1, 1, 1.0},
        // A clip larger than the window, sent once.
        UnrulyServerRow{
            "LargerThanItsWindow", "large", {}, false, Hold::none, std::nullopt, 1, 1, 1.0},
        // Looped, a clip larger than the window is asked for again at each
        // pass, and costs one body a pass (the figures are for two): the
        // window still holds the first samples when the pipeline seeks back
        // to them after its first preroll. Refused ranges cost one request
        // more, for the whole body.
        UnrulyServerRow{"PartialWithoutContentRange", "large", saying(Said::none), true, Hold::none,
                        std::nullopt, 2, 2, 2.2},
        UnrulyServerRow{"PartialNamingAnotherStart", "large", saying(Said::anotherStart), true,
                        Hold::none, std::nullopt, 2, 3, 2.5},
        // A 206 longer than its range: its range's bytes, and ranges still
        // (the index at the end read by a jump before the first frame, its
        // start read again after it); a take-up whose total shrinks below
        // its range fails as changed, as one that grows.
        UnrulyServerRow{"BodiesLongerThanTheirRangeCutOnce", "front", unruly([](auto& m) {
                          m.cutsFirstAnswerHalfway = true;
                          m.bodiesLongerBy = 64 * 1024;
                        }),
                        false, Hold::none, std::nullopt, 2, 2, 1.1},
        UnrulyServerRow{"BodiesLongerThanTheirRangeIndexAtTheEnd", "end",
                        unruly([](auto& m) { m.bodiesLongerBy = 64 * 1024; }), false,
                        Hold::middleUntilFirstFrame, std::nullopt, 3, 3, 1.6},
        UnrulyServerRow{"TakeUpTellsAShrunkTotal", "front", unruly([](auto& m) {
                          m.cutsFirstAnswerHalfway = true;
                          m.totalShrinksFrom = 1;
                        }),
                        false, Hold::none, kChanged, 2, 2, 1.0},
        // Asked again from where it stopped once the read stalls.
        UnrulyServerRow{"StallMidBody", "front", firstAnswerStalling(), false, Hold::none,
                        std::nullopt, 2, 2 + detail::StreamState::kMaximumFruitless, 1.5, "", true},
        UnrulyServerRow{"StalledForGood",
                        "front",
                        {},
                        false,
                        Hold::forGood,
                        "Reading its stream timed out",
                        2,
                        2 + detail::StreamState::kMaximumFruitless,
                        1.0,
                        "",
                        true},
        UnrulyServerRow{"StallBeforeTheFirstFrame", "front",
                        unruly([](auto& m) { m.firstAnswerStallsAt = 200'000; }), false, Hold::none,
                        std::nullopt, 2, 2, 1.0, "", true},
        // Silent before its first 4 KB: taken up from where it stopped.
        UnrulyServerRow{"SilentBeforeItsFirst4KB", "front",
                        unruly([](auto& m) { m.firstAnswerStallsAt = 2048; }), false, Hold::none,
                        std::nullopt, 2, 2, 1.0, "", true},
        // Slow but alive, as a person can watch with GStreamer's player:
        // a take-up answered after 12 s, and bursts 11 s apart, wait for
        // their bytes (on the usual stall limit, in real time).
        UnrulyServerRow{"TakenUpAfter12Seconds", "front", unruly([](auto& m) {
                          m.cutsFirstAnswerHalfway = true;
                          m.laterAnswersWait = 12s;
                        }),
                        false, Hold::none, std::nullopt, 2, 2, 1.0},
        UnrulyServerRow{"Bursts11SecondsApart", "front", unruly([](auto& m) {
                          m.burst = 2 * kMegabyte;
                          m.burstPause = 11s;
                        }),
                        false, Hold::none, std::nullopt, 1, 1, 1.0},
        // A CDN's cap on each range: asked on from where each one ends, to
        // the clip's end, and looped.
        UnrulyServerRow{"RangesCappedAt1MB", "front",
                        unruly([](auto& m) { m.rangesCappedAt = kMegabyte; }), false, Hold::none,
                        std::nullopt, 4, 5, 1.0},
        UnrulyServerRow{"RangesCappedAt1MBLooped", "front",
                        unruly([](auto& m) { m.rangesCappedAt = kMegabyte; }), true, Hold::none,
                        std::nullopt, 4, 5, 1.0},
        // A link that drops every 64 KB or more: every take-up brings new
        // bytes, so the clip plays to its end and loops, one body a pass
        // (the 4 MB clip fits its window: its loop asks nothing).
        UnrulyServerRow{"CutEvery64KB", "front", cutEvery(64 * 1024), false, Hold::none,
                        std::nullopt, 62, 72, 1.0},
        UnrulyServerRow{"CutEvery64KBLooped", "front", cutEvery(64 * 1024), true, Hold::none,
                        std::nullopt, 62, 72, 1.0},
        UnrulyServerRow{"CutEvery1MB", "front", cutEvery(kMegabyte), false, Hold::none,
                        std::nullopt, 4, 6, 1.0},
        UnrulyServerRow{"CutEvery1MBLooped", "front", cutEvery(kMegabyte), true, Hold::none,
                        std::nullopt, 4, 6, 1.0},
        UnrulyServerRow{"SixteenMBCutEvery64KB", "sixteen", cutEvery(64 * 1024), false, Hold::none,
                        std::nullopt, 250, 280, 1.0},
        UnrulyServerRow{"SixteenMBCutEvery64KBLooped", "sixteen", cutEvery(64 * 1024), true,
                        Hold::none, std::nullopt, 251, 560, 2.0},
        UnrulyServerRow{"SixteenMBCutEvery1MB", "sixteen", cutEvery(kMegabyte), false, Hold::none,
                        std::nullopt, 16, 19, 1.0},
        UnrulyServerRow{"SixteenMBCutEvery1MBLooped", "sixteen", cutEvery(kMegabyte), true,
                        Hold::none, std::nullopt, 17, 38, 2.0},
        UnrulyServerRow{"SixteenMBCutEvery4MB", "sixteen", cutEvery(4 * kMegabyte), false,
                        Hold::none, std::nullopt, 4, 6, 1.0},
        UnrulyServerRow{"SixteenMBCutEvery4MBLooped", "sixteen", cutEvery(4 * kMegabyte), true,
                        Hold::none, std::nullopt, 5, 12, 2.0},
        // Ranges capped at a few bytes: no progress, whatever their count.
        UnrulyServerRow{"RangesCappedAt1KB", "front", cappedAt(1024), false, Hold::none,
                        "Its stream could not be read", 3, 3, 0.01},
        UnrulyServerRow{"RangesCappedAt16Bytes", "front", cappedAt(16), false, Hold::none,
                        "Its stream could not be read", 3, 3, 0.01},
        // "bytes 0-N/*" to the first request, its Content-Length known:
        // the length, so the clip is read as a file and its index at the
        // end by a jump (at loopback speed, when much of the body came
        // before the jump, the window starts again there: up to two
        // bodies, as with the total told).
        UnrulyServerRow{"TotalUnknownSixteenMBIndexAtTheEnd", "sixteenEnd",
                        unruly([](auto& m) { m.hidesTotal = true; }), false, Hold::none,
                        std::nullopt, 1, 3, 2.0},
        // A clip larger than the window, asked for again at each loop: one
        // body a pass, in eleven pieces.
        UnrulyServerRow{"LargeRangesCappedAt1MBLooped", "large",
                        unruly([](auto& m) { m.rangesCappedAt = kMegabyte; }), true, Hold::none,
                        std::nullopt, 11, 22, 2.2},
        // A cache that answers every request with the range it stored.
        UnrulyServerRow{"EveryRequestAnsweredWithAStoredRange", "front", unruly([](auto& m) {
                          m.replaysRange = {{kMegabyte, 2 * kMegabyte - 1}};
                        }),
                        false, Hold::none, "Its stream could not be read", 2, 3, 1.0},
        // Bodies that are not where their Content-Range says.
        UnrulyServerRow{"BodiesEarlierThanTheirContentRangeLooped", "largeEnd",
                        unruly([](auto& m) { m.bodiesStartEarlierBy = 64 * 1024; }), true,
                        Hold::none, "Its stream could not be read or decoded", 2, 6, 2.0},
        // A keep-alive server that leaves a stray CRLF after each body: a
        // request on the connection it kept fails, and is asked again on a
        // new one. A large clip with its index at the end reads the index
        // by a range, then its pictures by another, on the kept connection
        // (the body's start twice: once before the jump to the index).
        // Looped, each pass's request on the kept connection fails and goes
        // again on a new one.
        UnrulyServerRow{"KeptAliveWithAStrayCRLF", "largeEnd", unruly([](auto& m) {
                          m.keepsAlive = true;
                          m.afterEachBody = "\r\n";
                        }),
                        false, Hold::none, std::nullopt, 3, 6, 2.5},
        UnrulyServerRow{"KeptAliveWithAStrayCRLFLooped", "large", unruly([](auto& m) {
                          m.keepsAlive = true;
                          m.afterEachBody = "\r\n";
                        }),
                        true, Hold::none, std::nullopt, 2, 4, 2.5},
        // One transfer's redirects (the session follows ten), not asked again.
        UnrulyServerRow{"ARedirectLoop", "front",
                        unruly([](auto& m) { m.redirectsToItself = true; }), false, Hold::none,
                        "Its server sent too many redirects", 2, 11, 0.0},
        // A 416 that does not say the length, below the length known: the
        // server contradicts itself, at the loop or at a take-up.
        UnrulyServerRow{"LoopRefusedWithoutALength", "large",
                        unruly([](auto& m) { m.refusesWithoutLengthFrom = 1; }), true, Hold::none,
                        "Its server said it ends before the length it gave", 2, 2, 1.0},
        UnrulyServerRow{"CutOnceTakenUpWithA416WithoutALength", "front", unruly([](auto& m) {
                          m.cutsFirstAnswerHalfway = true;
                          m.refusesWithoutLengthFrom = 1;
                        }),
                        false, Hold::none, "Its server said it ends before the length it gave", 2,
                        2, 0.5},
        // The file republished while it is read: never spliced to the one
        // before, whether the length, the ETag or the Last-Modified tells.
        UnrulyServerRow{"CutOnceTakenUpWithAnotherBody", "front", unruly([](auto& m) {
                          m.cutsFirstAnswerHalfway = true;
                          m.republishedFrom = 1;
                          m.republishedWhole = true;
                        }),
                        false, Hold::none, kChanged, 2, 2, 1.5, "small"},
        UnrulyServerRow{"CutOnceTakenUpWithItsIndexMovedAndAnotherETag", "front",
                        unruly([](auto& m) {
                          m.cutsFirstAnswerHalfway = true;
                          m.republishedFrom = 1;
                          m.validator = Validator::etag;
                        }),
                        false, Hold::none, kChanged, 2, 2, 1.5, "end"},
        // No validator at first, then one, then another: the first one
        // given names the version.
        UnrulyServerRow{"AnETagFirstGivenBySecondAnswerThenAnother", "front", unruly([](auto& m) {
                          m.cutsEvery = kMegabyte;
                          m.validator = Validator::etag;
                          m.validatorFrom = 1;
                          m.republishedFrom = 2;
                        }),
                        false, Hold::none, kChanged, 3, 3, 1.0, "end"},
        UnrulyServerRow{"CutOnceTakenUpWithTheSameETag", "front", unruly([](auto& m) {
                          m.cutsFirstAnswerHalfway = true;
                          m.validator = Validator::etag;
                        }),
                        false, Hold::none, std::nullopt, 2, 2, 1.0},
        UnrulyServerRow{"RepublishedAtTheLoop", "large", unruly([](auto& m) {
                          m.republishedFrom = 1;
                          m.republishedWhole = true;
                        }),
                        true, Hold::none, kChanged, 2, 2, 2.0, "front"},
        UnrulyServerRow{"RepublishedWithItsIndexMovedAtTheLoop", "large", unruly([](auto& m) {
                          m.republishedFrom = 1;
                          m.validator = Validator::lastModified;
                        }),
                        true, Hold::none, kChanged, 2, 2, 2.0, "largeEnd"},
        UnrulyServerRow{"LoopedWithTheSameLastModified", "large",
                        unruly([](auto& m) { m.validator = Validator::lastModified; }), true,
                        Hold::none, std::nullopt, 2, 2, 2.2}),
    kit::testing::RowName());

// Why a video could not be read reaches its item's error.
struct FailedStreamRow {
  std::string name;
  enum class Server { tooLarge, otherOrigin, otherScheme, untrusted, notFound, silent } server;
  PlayerItem::ErrorCode code;
  std::string description;
  std::string reason;
};
using Server = FailedStreamRow::Server;

class FailedStreamTest : public NetworkVideoTest,
                         public ::testing::WithParamInterface<FailedStreamRow> {
 protected:
  // The URL of the row's server, and whether its deadline must pass.
  std::string serve(Server server) {
    switch (server) {
      case Server::tooLarge:
        tooLarge = std::make_unique<kit::testing::RawLoopbackServer>(
            "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: 70000000\r\n\r\n" +
            clip("front"));
        return tooLarge->url("/clip.mp4");
      case Server::otherOrigin: {
        other.script("GET", "/clip.mp4", {sandbox::ScriptedResponse(200, clip("front"))});
        other.start();
        sandbox::ScriptedResponse moved(302, "");
        moved.headers = {{"Location", other.baseURL() + "/clip.mp4"}};
        service.script("GET", "/clip.mp4", {moved});
        service.start();
        break;
      }
      case Server::otherScheme: {
        sandbox::ScriptedResponse moved(302, "");
        moved.headers = {{"Location", "ftp://127.0.0.1/clip.mp4"}};
        service.script("GET", "/clip.mp4", {moved});
        service.start();
        break;
      }
      case Server::untrusted:
        service.script("GET", "/clip.mp4", {sandbox::ScriptedResponse(200, clip("front"))});
        service.startTLS(sandbox::SandboxCertificate::make(directory->path().string()));
        break;
      case Server::notFound:
        service.script("GET", "/clip.mp4", {sandbox::ScriptedResponse(404, "not found")});
        service.start();
        break;
      case Server::silent: {
        // The answer's head, then nothing until the service stops.
        sandbox::ScriptedResponse silent(200, clip("front"));
        silent.dripInterval = 10min;
        service.script("GET", "/clip.mp4", {silent});
        service.start();
        waitsForDeadline = true;
        break;
      }
    }
    return service.baseURL() + "/clip.mp4";
  }

  sandbox::SandboxService other;
  sandbox::SandboxService service;
  std::unique_ptr<kit::testing::RawLoopbackServer> tooLarge;
  bool waitsForDeadline = false;
  // Last: it goes before the servers it reads from.
  std::shared_ptr<QueuePlayer> player;
};

TEST_P(FailedStreamTest, TheItemsErrorSaysWhy) {
  player = platform::testing::playingPlayer(serve(GetParam().server), clock);
  ASSERT_TRUE(waitFor([&] { return player->currentItem() != nullptr; }));
  const auto item = player->currentItem();
  if (waitsForDeadline) {
    ASSERT_TRUE(waitFor([&] { return !service.requests("/clip.mp4").empty(); }));
    clock->advance(QueuePlayer::firstFrameDeadline);
  }
  ASSERT_TRUE(waitFor([&] { return item->status() == PlayerItem::Status::failed; }));
  ASSERT_NE(item->error(), nullptr);
  EXPECT_EQ(item->error()->domain(), PlayerItem::errorDomain);
  EXPECT_EQ(item->error()->code(), GetParam().code);
  EXPECT_EQ(item->error()->localizedDescription(), GetParam().description);
  EXPECT_EQ(item->error()->localizedFailureReason(), GetParam().reason);
  // The row's own server was asked (an untrusted one never hears the
  // request), and a refused redirect sent nothing to the other origin
  // (which only that row starts).
  if (tooLarge) {
    EXPECT_GE(tooLarge->connections(), 1);
  } else if (GetParam().server != Server::untrusted) {
    EXPECT_FALSE(service.requests("/clip.mp4").empty());
  }
  if (GetParam().server == Server::otherOrigin) {
    EXPECT_TRUE(other.requests().empty());
  }
  // A refused redirect is not asked again.
  if (GetParam().server == Server::otherOrigin || GetParam().server == Server::otherScheme) {
    EXPECT_EQ(service.requests("/clip.mp4").size(), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailedStreamTest,
    ::testing::Values(
        FailedStreamRow{"TooLarge", Server::tooLarge, PlayerItem::cannotPlay,
                        "The video could not be played",
                        "Its stream is larger than the 64 MB allowed"},
        FailedStreamRow{"RedirectedToAnotherOrigin", Server::otherOrigin, PlayerItem::cannotPlay,
                        "The video could not be played",
                        "Its server redirected it to another origin, which is refused"},
        FailedStreamRow{
            "RedirectedToAnotherScheme", Server::otherScheme, PlayerItem::cannotPlay,
            "The video could not be played",
            "Its server redirected it to an address other than http or https, which is refused"},
        FailedStreamRow{"UntrustedCertificate", Server::untrusted, PlayerItem::cannotPlay,
                        "The video could not be played", "Its server's certificate is not trusted"},
        FailedStreamRow{"NotFound", Server::notFound, PlayerItem::cannotPlay,
                        "The video could not be played", "Its server answered with status 404"},
        FailedStreamRow{"TimedOut", Server::silent, PlayerItem::timedOut,
                        "The video did not load its first frame in time",
                        "Its stream did not deliver a first frame"}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::streamed
