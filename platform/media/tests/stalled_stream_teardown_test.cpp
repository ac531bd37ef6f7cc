// Players dropped while their http(s) stream is still being read, as the
// first-frame deadline drops them: a source that drips, one that sends its
// head and then nothing, one that never answers, and a TLS peer that never
// answers the handshake. Every teardown must end, and the process with it.
// A few rounds by default; KIT_STALLED_TEARDOWN_ROUNDS asks for more (a
// stress run: four teardowns a round). Where in the read each drop lands
// varies from round to round; the verdict waits on the pipelines themselves.
// And players dropped just as their pipeline starts, in a process where a
// GStreamer critical is fatal: their teardown raises none.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/http/url.h"
#include "platform/media/internal/video_pipeline.h"
#include "platform/media/player_item.h"
#include "platform/media/queue_player.h"
#include "platform/ui/virtual_clock.h"
#include "tests/support/child_process.h"
#include "tests/support/loopback_port.h"
#include "tests/support/media_samples.h"
#include "tests/support/paced_clip_server.h"
#include "tests/support/temporary_directory.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// A hang guard, not a verdict on speed.
constexpr auto kHangGuard = 60s;

int teardownRounds() {
  const char* asked = std::getenv("KIT_STALLED_TEARDOWN_ROUNDS");
  const int count = asked ? std::atoi(asked) : 0;
  return count > 0 ? count : 3;
}

class StalledStreamTeardown : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto path = directory.path() / "clip.mp4";
    kit::testing::writeNoisyClip(path);
    std::ifstream in(path, std::ios::binary);
    clip.assign(std::istreambuf_iterator<char>(in), {});
  }

  // A service for one round: the stalled streams, and a count of the
  // requests it has begun to answer.
  void startService() {
    service = std::make_unique<sandbox::SandboxService>();
    // Keeps data moving: the stream's head (which the pipeline starts on)
    // is there after about a tenth of a second, so that about half the
    // drops land on a pipeline reading it; the clip's index, at its end,
    // comes only after seconds.
    sandbox::ScriptedResponse dripping(200, clip);
    dripping.contentType = "video/mp4";
    dripping.dripInterval = 10ms;
    dripping.dripSize = 400;
    service->script("GET", "/dripping.mp4", {dripping});
    // The answer's head, then nothing until the service stops: its waits
    // end then, so a long one costs no time and outlasts any machine's load.
    sandbox::ScriptedResponse silent = dripping;
    silent.dripInterval = 10min;
    service->script("GET", "/silent.mp4", {silent});
    // No answer at all until the service stops.
    sandbox::ScriptedResponse unanswered(200, clip, 10min);
    unanswered.contentType = "video/mp4";
    service->script("GET", "/unanswered.mp4", {unanswered});
    requests = 0;
    service->setObserver(
        [this](const sandbox::RecordedRequest&, const sandbox::ScriptedResponse&) { ++requests; });
    service->start();
  }

  std::vector<std::string> urls() const {
    return {service->baseURL() + "/dripping.mp4", service->baseURL() + "/silent.mp4",
            service->baseURL() + "/unanswered.mp4", tlsPeer.url("https", "/silent.mp4")};
  }

  kit::testing::TemporaryDirectory directory;
  std::string clip;
  std::unique_ptr<sandbox::SandboxService> service;
  // Listens and never accepts: a TLS client waits for the server's half of
  // the handshake for ever.
  const kit::testing::LoopbackPort tlsPeer = kit::testing::LoopbackPort::listening();
  std::atomic<int> requests = 0;
};

TEST_F(StalledStreamTeardown, PlayersDroppedMidReadAtTheirDeadlineAllTearDown) {
  const auto clock = std::make_shared<ui::VirtualClock>();
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> lateness(0, 200);
  const int total = teardownRounds();
  int tornDown = 0;
  for (int round = 0; round < total; ++round) {
    startService();
    std::vector<std::shared_ptr<QueuePlayer>> players;
    for (const auto& url : urls()) {
      auto player = QueuePlayer::make(clock);
      player->insert(PlayerItem::make(url), nullptr);
      player->setMuted(true);
      player->play();
      players.push_back(std::move(player));
    }
    // The three plain streams are being served; the drop lands anywhere
    // from the start of the answer to a fifth of a second into it.
    ASSERT_TRUE(MainQueue::runUntil([&] { return requests >= 3; }, kHangGuard))
        << "round " << round;
    const auto late = std::chrono::milliseconds(lateness(random));
    const auto until = std::chrono::steady_clock::now() + late;
    MainQueue::runUntil([&] { return std::chrono::steady_clock::now() >= until; }, 1s);

    clock->advance(QueuePlayer::firstFrameDeadline);
    for (const auto& player : players) {
      const auto item = player->currentItem();
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->status(), PlayerItem::Status::failed)
          << item->url() << " (round " << round << ", dropped " << late.count() << " ms late)";
    }
    tornDown += static_cast<int>(players.size());
    players.clear();
    // Every other round the server goes while the pipelines are being torn
    // down, closing the connections under them (as a test's service does
    // when the test ends); otherwise it outlives them.
    if (round % 2 == 1) service.reset();
    ASSERT_TRUE(MainQueue::runUntil([] { return detail::livePipelineCount() == 0; }, kHangGuard))
        << "a teardown did not end (round " << round << ", dropped " << late.count() << " ms late)";
  }
  std::cout << "teardowns: " << tornDown << '\n';
}

// A player dropped as its pipeline starts on the stream's head: the type
// finder is plugging the demuxer on its own thread while the pipeline is
// stopped (about half of these drops, on a quiet machine).
TEST_F(StalledStreamTeardown, PlayersDroppedAsTheirPipelineStartsRaiseNoCritical) {
  // Run again in a process of its own, whose criticals are fatal.
  if (!kit::testing::inAProcessOfItsOwn()) {
    EXPECT_TRUE(kit::testing::passesInAProcessOfItsOwn({"G_DEBUG=fatal-criticals"}))
        << "the dropping process failed (a critical traps with signal " << SIGTRAP
        << "; its output above)";
    return;
  }
  // The head at once, then nothing: every read past it waits until the drop.
  kit::testing::PacedClipServer server(clip);
  server.hold(16 * 1024, clip.size());
  constexpr int kDrops = 200;
  for (int drop = 0; drop < kDrops; ++drop) {
    const auto asked = server.ranges().size();
    auto player = QueuePlayer::make();
    player->insert(PlayerItem::make(server.url("/clip.mp4")), nullptr);
    player->setMuted(true);
    player->play();
    // The main queue wakes when the head has been read, and starts the
    // pipeline in that turn: the drop comes right after.
    ASSERT_TRUE(MainQueue::runUntil([&] { return server.ranges().size() > asked; }, kHangGuard))
        << "drop " << drop;
    player.reset();
    ASSERT_TRUE(MainQueue::runUntil([] { return detail::livePipelineCount() == 0; }, kHangGuard))
        << "a teardown did not end (drop " << drop << ")";
  }
}

}  // namespace
}  // namespace platform
