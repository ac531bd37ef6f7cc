// The queue player's share of the process: only a few video pipelines exist
// at once, however quickly players come and go, and what they held goes
// with them; a player waiting for one is bound by its first-frame deadline.
// Clips are written by the recorder and decoded for real, slow streams come
// from a loopback server; verdicts wait on the pipeline count and the
// items' status themselves, and deadlines run on virtual clocks.

#include "platform/media/queue_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/http/url.h"
#include "platform/media/internal/video_pipeline.h"
#include "platform/media/player_item.h"
#include "platform/media/player_looper.h"
#include "platform/media/tests/playing_player.h"
#include "platform/ui/virtual_clock.h"
#include "tests/support/main_queue_drain.h"
#include "tests/support/media_samples.h"
#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"
#include "tools/sandbox-service/sandbox_service.h"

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
    kit::testing::writeNoisyClip(directory->path() / "clip.mp4");
  }
  static void TearDownTestSuite() {
    delete directory;
    directory = nullptr;
  }

  // Each test starts with every pipeline free, the last test's included.
  void SetUp() override {
    ASSERT_TRUE(waitFor([] { return livePipelineCount() == 0; }));
  }

  static std::string clipURL() {
    return URL::fileURLWithPath((directory->path() / "clip.mp4").string())->absoluteString();
  }

  // A player asked to play the clip; its pipeline is made at the next turn.
  static std::shared_ptr<QueuePlayer> playingPlayer() {
    return playingPlayer(clipURL(), ui::mainLoopClock());
  }
  static std::shared_ptr<QueuePlayer> playingPlayer(const std::string& url,
                                                    std::shared_ptr<ui::Clock> clock) {
    return platform::testing::playingPlayer(url, std::move(clock));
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

// Players that hold every pipeline: the clip looping, or a stream that
// drips (still loading when dropped). Their deadlines never pass.
struct Holders {
  struct Holder {
    std::shared_ptr<QueuePlayer> player;
    std::unique_ptr<PlayerLooper> looper;
  };
  std::shared_ptr<ui::VirtualClock> clock = std::make_shared<ui::VirtualClock>();
  std::vector<Holder> holders;

  // Drops the first holder, its looper with it.
  void dropOne() { holders.erase(holders.begin()); }
};

class QueuePlayerWaiting : public QueuePlayerPipelines {
 protected:
  void SetUp() override {
    QueuePlayerPipelines::SetUp();
    std::ifstream in(directory->path() / "clip.mp4", std::ios::binary);
    // 20 bytes a second: the clip's index never arrives.
    sandbox::ScriptedResponse dripping(200, std::string(std::istreambuf_iterator<char>(in), {}));
    dripping.contentType = "video/mp4";
    dripping.dripInterval = 1s;
    dripping.dripSize = 20;
    service.script("GET", "/clips/slow.mp4", {dripping});
    service.start();
  }

  std::string slowURL() const { return service.baseURL() + "/clips/slow.mp4"; }

  // Four looping players, settled on their pipelines.
  void holdWithLoops() {
    for (std::size_t i = 0; i < maximumLivePipelines; ++i) {
      auto player = QueuePlayer::make(hold.clock);
      auto looper = std::make_unique<PlayerLooper>(player, PlayerItem::make(clipURL()));
      player->setMuted(true);
      player->play();
      hold.holders.push_back({player, std::move(looper)});
    }
    ASSERT_TRUE(waitFor([&] {
      for (const auto& holder : hold.holders) {
        if (!holder.player->isSettled()) return false;
      }
      return true;
    }));
  }

  // Four players loading the dripping stream, each of them reading it.
  void holdWithDrips() {
    for (std::size_t i = 0; i < maximumLivePipelines; ++i)
      hold.holders.push_back({playingPlayer(slowURL(), hold.clock), nullptr});
    ASSERT_TRUE(waitFor([&] { return service.requests("/clips/slow.mp4").size() >= 4; }));
  }

  // How long a player waits behind the looping holders before one goes.
  static constexpr auto kWaited = 10s;

  // A player asked to play `url` behind four looping players, kept waiting
  // for a pipeline for `kWaited` on the virtual clock.
  void waitBehindLoops(const std::string& url, std::shared_ptr<QueuePlayer>& waiting) {
    ASSERT_NO_FATAL_FAILURE(holdWithLoops());
    waiting = playingPlayer(url, clock);
    ASSERT_TRUE(kit::testing::drainMainQueue());
    clock->advance(kWaited);
    EXPECT_EQ(waiting->currentItem()->status(), PlayerItem::Status::unknown);
  }

  // The service outlives the players reading it.
  sandbox::SandboxService service;
  Holders hold;
  std::shared_ptr<ui::VirtualClock> clock = std::make_shared<ui::VirtualClock>();
};

TEST_F(QueuePlayerWaiting, AnItemWaitingBehindFourLoopingPlayersFailsAtItsDeadline) {
  ASSERT_NO_FATAL_FAILURE(holdWithLoops());
  auto waiting = playingPlayer(clipURL(), clock);
  ASSERT_TRUE(kit::testing::drainMainQueue());
  const auto item = waiting->currentItem();
  ASSERT_EQ(livePipelineCount(), maximumLivePipelines);

  clock->advance(QueuePlayer::firstFrameDeadline - 1ms);
  EXPECT_EQ(item->status(), PlayerItem::Status::unknown);
  EXPECT_EQ(item->error(), nullptr);
  clock->advance(1ms);
  ASSERT_EQ(item->status(), PlayerItem::Status::failed);
  ASSERT_NE(item->error(), nullptr);
  EXPECT_EQ(item->error()->domain(), PlayerItem::errorDomain);
  EXPECT_EQ(item->error()->code(), PlayerItem::timedOut);
  EXPECT_EQ(item->error()->localizedFailureReason(),
            "Every video pipeline stayed in use by other players");

  // A pipeline freed later goes unused: the failed item stays failed.
  hold.dropOne();
  ASSERT_TRUE(waitFor([] { return livePipelineCount() == maximumLivePipelines - 1; }));
  ASSERT_TRUE(kit::testing::drainMainQueue());
  ASSERT_TRUE(kit::testing::drainMainQueue());
  EXPECT_EQ(livePipelineCount(), maximumLivePipelines - 1);
  EXPECT_EQ(item->status(), PlayerItem::Status::failed);
  EXPECT_FALSE(waiting->isSettled());
}

// A clip that gets a pipeline before its deadline plays, and the deadline
// that ran during its wait no longer touches it. (It waits for the local
// clip, which loads once it has a pipeline; the pre-deadline wait is shown
// failing by the test above.)
TEST_F(QueuePlayerWaiting, AnItemThatGetsAPipelineInTimePlaysPastItsDeadline) {
  std::shared_ptr<QueuePlayer> waiting;
  ASSERT_NO_FATAL_FAILURE(waitBehindLoops(clipURL(), waiting));
  const auto item = waiting->currentItem();

  hold.dropOne();
  ASSERT_TRUE(waitFor([&] { return waiting->isSettled(); }));
  EXPECT_EQ(item->status(), PlayerItem::Status::readyToPlay);
  clock->advance(QueuePlayer::firstFrameDeadline);
  EXPECT_EQ(item->status(), PlayerItem::Status::readyToPlay);
  EXPECT_EQ(item->error(), nullptr);
}

// An item that waited for a pipeline has only what is left of its deadline
// once it gets one: a stream that then delivers nothing fails it when the
// deadline from its first try runs out. (The dripping stream, as the
// holders' dripping row reads it: a local file loads or fails by its end.)
TEST_F(QueuePlayerWaiting, AnItemThatWaitedForAPipelineHasOnlyTheRestOfItsDeadline) {
  std::shared_ptr<QueuePlayer> waiting;
  ASSERT_NO_FATAL_FAILURE(waitBehindLoops(slowURL(), waiting));
  const auto item = waiting->currentItem();
  EXPECT_TRUE(service.requests("/clips/slow.mp4").empty());

  hold.dropOne();
  ASSERT_TRUE(waitFor([&] { return !service.requests("/clips/slow.mp4").empty(); }));
  clock->advance(QueuePlayer::firstFrameDeadline - kWaited - 1ms);
  EXPECT_EQ(item->status(), PlayerItem::Status::unknown);
  EXPECT_EQ(item->error(), nullptr);
  clock->advance(1ms);
  ASSERT_EQ(item->status(), PlayerItem::Status::failed);
  ASSERT_NE(item->error(), nullptr);
  EXPECT_EQ(item->error()->code(), PlayerItem::timedOut);
  EXPECT_EQ(item->error()->localizedFailureReason(), "Its stream did not deliver a first frame");
}

// Videos at http(s) URLs are streamed through the kit's HTTP session, and
// played as their bytes come: a clip served whole plays, and loops, as a
// local one does; an answer that is not a success fails the item, and so
// does a redirect to another origin, which the session does not follow.
enum class Redirect { none, sameOrigin, otherOrigin };

struct NetworkClipRow {
  std::string name;
  int status;
  bool looping;
  Redirect redirect;
  PlayerItem::Status expected;
};

class NetworkClipTest : public QueuePlayerWaiting,
                        public ::testing::WithParamInterface<NetworkClipRow> {
 protected:
  sandbox::SandboxService otherOrigin;
};

TEST_P(NetworkClipTest, AClipOverHTTPLoadsAsItsAnswerAllows) {
  std::ifstream in(directory->path() / "clip.mp4", std::ios::binary);
  sandbox::ScriptedResponse answer(GetParam().status,
                                   std::string(std::istreambuf_iterator<char>(in), {}));
  answer.contentType = "video/mp4";
  service.script("GET", "/clips/whole.mp4", {answer});
  otherOrigin.script("GET", "/clips/whole.mp4", {answer});
  otherOrigin.start();
  std::string url = service.baseURL() + "/clips/whole.mp4";
  if (GetParam().redirect != Redirect::none) {
    sandbox::ScriptedResponse moved(302, "");
    moved.headers = {{"Location", GetParam().redirect == Redirect::sameOrigin
                                      ? url
                                      : otherOrigin.baseURL() + "/clips/whole.mp4"}};
    service.script("GET", "/clips/moved.mp4", {moved});
    url = service.baseURL() + "/clips/moved.mp4";
  }
  auto player = QueuePlayer::make(clock);
  std::unique_ptr<PlayerLooper> looper;
  if (GetParam().looping) {
    looper = std::make_unique<PlayerLooper>(player, PlayerItem::make(url));
  } else {
    player->insert(PlayerItem::make(url), nullptr);
  }
  player->setMuted(true);
  player->play();
  ASSERT_TRUE(kit::testing::drainMainQueue());
  const auto item = player->currentItem();
  ASSERT_TRUE(waitFor([&] { return item->status() != PlayerItem::Status::unknown; }));
  EXPECT_EQ(item->status(), GetParam().expected);
  if (GetParam().expected == PlayerItem::Status::failed) {
    ASSERT_NE(item->error(), nullptr);
    EXPECT_EQ(item->error()->code(), PlayerItem::cannotPlay);
    EXPECT_TRUE(otherOrigin.requests().empty());
    return;
  }
  ASSERT_TRUE(waitFor([&] { return player->isSettled(); }));
  // Frames come: the clock of the stream moves.
  EXPECT_TRUE(waitFor([&] { return player->currentTime() > MediaTime::zero(); }));
  if (looper) {
    EXPECT_TRUE(waitFor([&] { return looper->loopCount() >= 1; }));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NetworkClipTest,
    ::testing::Values(
        NetworkClipRow{"ServedWhole", 200, false, Redirect::none, PlayerItem::Status::readyToPlay},
        NetworkClipRow{"ServedWholeAndLooped", 200, true, Redirect::none,
                       PlayerItem::Status::readyToPlay},
        NetworkClipRow{"RedirectedWithinItsOrigin", 200, false, Redirect::sameOrigin,
                       PlayerItem::Status::readyToPlay},
        NetworkClipRow{"RedirectedToAnotherOrigin", 200, false, Redirect::otherOrigin,
                       PlayerItem::Status::failed},
        NetworkClipRow{"NotFound", 404, false, Redirect::none, PlayerItem::Status::failed}),
    kit::testing::RowName());

struct DroppedHolderRow {
  std::string name;
  // The holders load the dripping stream rather than loop the clip.
  bool dripping;
};

class DroppedHolderTest : public QueuePlayerWaiting,
                          public ::testing::WithParamInterface<DroppedHolderRow> {};

// No clock moves: the waiting player loads because the dropped player's
// pipeline went, not because some timer ran out.
TEST_P(DroppedHolderTest, TheWaitingPlayerLoadsAsSoonAsAHolderIsDropped) {
  if (GetParam().dripping) {
    ASSERT_NO_FATAL_FAILURE(holdWithDrips());
  } else {
    ASSERT_NO_FATAL_FAILURE(holdWithLoops());
  }
  ASSERT_EQ(livePipelineCount(), maximumLivePipelines);
  auto waiting = playingPlayer(clipURL(), clock);
  ASSERT_TRUE(kit::testing::drainMainQueue());
  const auto item = waiting->currentItem();
  EXPECT_EQ(item->status(), PlayerItem::Status::unknown);

  hold.dropOne();
  ASSERT_TRUE(waitFor([&] { return waiting->isSettled(); }));
  EXPECT_EQ(item->status(), PlayerItem::Status::readyToPlay);
  EXPECT_EQ(item->error(), nullptr);
  EXPECT_EQ(livePipelineCount(), maximumLivePipelines);
}

INSTANTIATE_TEST_SUITE_P(Holders, DroppedHolderTest,
                         ::testing::Values(DroppedHolderRow{"LoopingClips", false},
                                           DroppedHolderRow{"DrippingStreams", true}),
                         kit::testing::RowName());

}  // namespace
}  // namespace platform
