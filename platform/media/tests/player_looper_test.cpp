// A looped clip whose pictures go between passes: a pass that brings no
// frame ends the item with its reason, and the looper never starts pass
// after empty pass. The clip is a real file, read and decoded for real; the
// first-frame deadline runs on a virtual clock that never moves, so only
// the pass can end the item.

#include "platform/media/player_looper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/dispatch/main_queue.h"
#include "platform/http/url.h"
#include "platform/media/internal/video_pipeline.h"
#include "platform/media/player_item.h"
#include "platform/media/queue_player.h"
#include "platform/ui/virtual_clock.h"
#include "tests/support/child_process.h"
#include "tests/support/streaming_clip.h"
#include "tests/support/temporary_directory.h"

// A namespace of its own: the test files of a batch share a translation unit.
namespace platform::looped {
namespace {

using namespace std::chrono_literals;

// A hang guard, not a verdict on speed.
constexpr auto kPatience = 60s;

TEST(PlayerLooperPasses, APassThatBringsNoFrameEndsTheItem) {
  // A looper that starts pass after empty pass can hold the main thread in
  // its seeks, where no wait of the case ends: the case runs in a process
  // of its own, killed if it does not end.
  if (!kit::testing::inAProcessOfItsOwn()) {
    EXPECT_TRUE(kit::testing::passesInAProcessOfItsOwn()) << "its process's output is above";
    return;
  }
  ASSERT_TRUE(MainQueue::runUntil([] { return detail::livePipelineCount() == 0; }, kPatience));
  const kit::testing::TemporaryDirectory directory;
  const auto path = directory.path() / "clip.mp4";
  // Four seconds, the index at the front: the demuxer has it before the
  // pictures go.
  const std::string bytes = kit::testing::streamingClipBytes(path, {640, 360, 4, 2'000'000, true});
  const auto pictures = bytes.find("mdat");
  ASSERT_NE(pictures, std::string::npos);

  const auto clock = std::make_shared<ui::VirtualClock>();
  auto player = QueuePlayer::make(clock);
  PlayerLooper looper(player,
                      PlayerItem::make(URL::fileURLWithPath(path.string())->absoluteString()));
  player->setMuted(true);
  player->play();
  std::atomic<int> presented = 0;
  player->setFrameObserver([&](const QueuePlayer::PresentedFrame&) { ++presented; });
  const auto item = looper.loopingItem();
  ASSERT_TRUE(MainQueue::runUntil(
      [&] { return presented > 0 || item->status() == PlayerItem::Status::failed; }, kPatience));
  ASSERT_EQ(item->status(), PlayerItem::Status::readyToPlay);

  // The pictures gone, the index left: the passes from here on read past
  // the file's end.
  std::filesystem::resize_file(path, pictures + 4);
  ASSERT_TRUE(
      MainQueue::runUntil([&] { return item->status() == PlayerItem::Status::failed; }, kPatience))
      << "still " << (item->status() == PlayerItem::Status::readyToPlay ? "ready" : "loading")
      << " after " << looper.loopCount() << " loops";
  player->setFrameObserver(nullptr);
  ASSERT_NE(item->error(), nullptr);
  EXPECT_EQ(item->error()->code(), PlayerItem::cannotPlay);
  EXPECT_EQ(item->error()->localizedFailureReason(), detail::VideoPipeline::kUnreadable);
  // The pass under way when the pictures went, perhaps the next one read
  // ahead, then the one that brought nothing.
  EXPECT_LE(looper.loopCount(), 2u);
}

}  // namespace
}  // namespace platform::looped
