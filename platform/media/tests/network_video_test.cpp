// Videos at http(s) URLs, streamed through the kit's HTTP session as a
// streaming player reads them: real MP4 clips (H.264 and AAC, written with
// the FFmpeg libraries) from servers on loopback. Verdicts wait on the
// events themselves (a frame, an end, a failed item); deadlines run on
// virtual clocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/dispatch/main_queue.h"
#include "platform/media/internal/network_video.h"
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
    const auto ranges = server.ranges();
    EXPECT_NE(std::count(ranges.begin(), ranges.end(), ""), std::ssize(ranges))
        << "the index was read without a range request";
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
  ASSERT_TRUE(waitFor([&] { return player->currentTime() > MediaTime::make(1, 1); }));
  EXPECT_EQ(player->currentItem()->status(), PlayerItem::Status::readyToPlay);
  const auto ranges = server.ranges();
  EXPECT_GE(ranges.size(), 2u);
  EXPECT_NE(ranges.back(), "");
}

// Why a video could not be read reaches its item's error.
struct FailedStreamRow {
  std::string name;
  enum class Server { tooLarge, otherOrigin, untrusted, notFound, silent } server;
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
  EXPECT_TRUE(other.requests().empty());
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
