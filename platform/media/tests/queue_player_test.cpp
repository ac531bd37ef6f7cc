// The queue player's share of the process: only a few video pipelines exist
// at once, however quickly players come and go, and what they held goes
// with them. Clips are written by the recorder and decoded for real;
// verdicts wait on the pipeline count itself, never on time.

#include "platform/media/queue_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/http/url.h"
#include "platform/media/internal/video_pipeline.h"
#include "platform/media/mp4_recorder.h"
#include "platform/media/player_item.h"
#include "tests/support/main_queue_drain.h"
#include "tests/support/media_samples.h"
#include "tests/support/temporary_directory.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using detail::livePipelineCount;
using detail::maximumLivePipelines;

constexpr auto kPatience = 60s;

std::size_t threadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

class QueuePlayerPipelines : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    directory = new kit::testing::TemporaryDirectory();
    Mp4Recorder::Configuration configuration;
    configuration.path = directory->path() / "clip.mp4";
    configuration.video = Mp4Recorder::Video{
        {VideoCodec::h264, 160, 90, {400000, 25.0, H264ProfileLevel::baselineAutoLevel}}, {}};
    Mp4Recorder recorder(configuration);
    for (int i = 0; i < 50; ++i) {
      recorder.appendVideo(*kit::testing::noisyImage(160, 90, i), i * 40000);
    }
    recorder.finish();
  }
  static void TearDownTestSuite() {
    delete directory;
    directory = nullptr;
  }

  static std::string clipURL() {
    return URL::fileURLWithPath((directory->path() / "clip.mp4").string())->absoluteString();
  }

  // A player asked to play the clip; its pipeline is made at the next turn.
  static std::shared_ptr<QueuePlayer> playingPlayer() {
    auto player = QueuePlayer::make();
    player->insert(PlayerItem::make(clipURL()), nullptr);
    player->setMuted(true);
    player->play();
    return player;
  }

  static bool waitFor(const std::function<bool()>& condition) {
    return MainQueue::runUntil(condition, kPatience);
  }

  static inline kit::testing::TemporaryDirectory* directory = nullptr;
};

TEST_F(QueuePlayerPipelines, PlayersMadeAndDroppedQuicklyStayUnderTheCapAndGiveBackTheirThreads) {
  // The first play loads the plugins and starts the workers that stay.
  {
    auto player = playingPlayer();
    ASSERT_TRUE(waitFor([&] { return player->isSettled(); }));
  }
  ASSERT_TRUE(waitFor([] { return livePipelineCount() == 0; }));
  const std::size_t threadsBefore = threadCount();
  detail::resetPeakLivePipelineCount();

  // A screen that comes and goes over and over: each player lives while the
  // next two are made.
  std::deque<std::shared_ptr<QueuePlayer>> players;
  for (int i = 0; i < 150; ++i) {
    players.push_back(playingPlayer());
    if (players.size() > 2) players.pop_front();
    ASSERT_TRUE(kit::testing::drainMainQueue());
    ASSERT_LE(livePipelineCount(), maximumLivePipelines) << "after player " << i;
  }
  // The last one still gets its video.
  ASSERT_TRUE(waitFor([&] { return players.back()->isSettled(); }));
  players.clear();

  ASSERT_TRUE(waitFor([] { return livePipelineCount() == 0; }));
  EXPECT_LE(detail::peakLivePipelineCount(), maximumLivePipelines);
  // Streaming threads go back to GStreamer's own pool, where a few may idle
  // for a while: no more than as many pipelines as may exist at once use.
  EXPECT_LE(threadCount(), threadsBefore + 4 * maximumLivePipelines)
      << "threads before: " << threadsBefore;
}

TEST_F(QueuePlayerPipelines, APlayerBeyondTheCapWaitsAndLoadsOnceAnotherHasGone) {
  std::vector<std::shared_ptr<QueuePlayer>> holders;
  for (std::size_t i = 0; i < maximumLivePipelines; ++i) holders.push_back(playingPlayer());
  ASSERT_TRUE(waitFor([&] {
    for (const auto& holder : holders) {
      if (!holder->isSettled()) return false;
    }
    return true;
  }));

  auto waiting = playingPlayer();
  ASSERT_TRUE(kit::testing::drainMainQueue());
  EXPECT_EQ(livePipelineCount(), maximumLivePipelines);
  EXPECT_FALSE(waiting->isSettled());
  EXPECT_EQ(waiting->currentItem()->status(), PlayerItem::Status::unknown);
  EXPECT_EQ(waiting->currentTime(), MediaTime::zero());

  holders.erase(holders.begin());
  ASSERT_TRUE(waitFor([&] { return waiting->isSettled(); }));
  EXPECT_EQ(waiting->currentItem()->status(), PlayerItem::Status::readyToPlay);
  EXPECT_LE(livePipelineCount(), maximumLivePipelines);
}

}  // namespace
}  // namespace platform
