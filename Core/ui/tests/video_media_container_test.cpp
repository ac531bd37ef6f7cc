// The inline video, played for real: clips written by the recorder, read
// from files or from the local service over loopback, decoded by the
// playback pipeline into the player's frames. Verdicts wait on the events
// themselves (a frame, a settled pipeline, an end), never on time.

#include "Core/ui/components/video_media_container.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/media/internal/video_pipeline.h"
#include "platform/media/mp4_recorder.h"
#include "platform/media/player_item.h"
#include "platform/media/player_looper.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/controls.h"
#include "platform/ui/inspector.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/render/pixel.h"
#include "platform/ui/stacks.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "platform/ui/virtual_clock.h"
#include "tests/support/main_queue_drain.h"
#include "tests/support/media_samples.h"
#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using Frame = platform::QueuePlayer::PresentedFrame;

constexpr int kWidth = 160;
constexpr int kHeight = 90;
// 1,000,000 / 25 = 40,000 microseconds. The tests compare times in milliseconds, where one frame
// is 40.
constexpr std::int64_t kFrameMicroseconds = 40000;  // 25 frames a second
const platform::Color kBackground{0.2, 0.4, 0.6, 1};
// kBackground in bytes: 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153. The products are whole
// numbers, so the tests can compare pixels exactly, without a tolerance.
constexpr ui::Pixel kBackgroundPixel{51, 102, 153, 255};

// A clip of `frames` frames written by the recorder.
void writeVideoClip(const std::filesystem::path& path, int frames) {
  platform::Mp4Recorder::Configuration configuration;
  configuration.path = path;
  configuration.video =
      platform::Mp4Recorder::Video{{platform::VideoCodec::h264,
                                    kWidth,
                                    kHeight,
                                    {400000, 25.0, platform::H264ProfileLevel::baselineAutoLevel}},
                                   {}};
  platform::Mp4Recorder recorder(configuration);
  for (int i = 0; i < frames; ++i) {
    // Frame i is stamped i * 40 ms, so a clip of 12 frames runs from 0 to 440 ms. The tests rely
    // on these stamps to notice a frame that is skipped, repeated or out of order.
    recorder.appendVideo(*kit::testing::noisyImage(kWidth, kHeight, i), i * kFrameMicroseconds);
  }
  // The file is complete only after this call, so it has to come before anything plays or reads
  // the clip.
  recorder.finish();
}

// Opened as binary so that the bytes served are the bytes on disk. A file that cannot be opened
// gives an empty string, not an error.
std::string clipBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

platform::URL clipFileURL(const std::filesystem::path& path) {
  return *platform::URL::fileURLWithPath(path.string());
}

// Brings a time of whatever scale to whole milliseconds, so that frame times compare as exact
// integers: 40,000 microseconds become 40.
std::int64_t inMilliseconds(const platform::MediaTime& time) {
  return time.converted(1000).value;
}

// A clip served as a file server serves it: whole, or the byte range asked
// for, so that the player can read the index at the end first.
sandbox::ScriptedResponse serveClip(const std::string& bytes,
                                    const sandbox::RecordedRequest& request) {
  // The default answer is the whole clip with status 200. It stays so when the request has no
  // range, or one that starts at or past the end of the clip.
  sandbox::ScriptedResponse response(200, bytes);
  response.contentType = "video/mp4";
  response.headers.push_back({"Accept-Ranges", "bytes"});
  const std::string range = request.header("Range");
  std::size_t first = 0;
  std::size_t last = 0;
  // sscanf returns 1 for "bytes=900-" and 2 for "bytes=0-99", and both are accepted. A suffix
  // range such as "bytes=-500" is read as a negative number wrapped to a huge one, so it fails the
  // size check and gets the whole clip.
  if (std::sscanf(range.c_str(), "bytes=%zu-%zu", &first, &last) >= 1 && first < bytes.size()) {
    // No digit after the dash means an open range, and an end past the clip is cut back; both give
    // the last byte. With 1000 bytes, "bytes=900-" gets last = 999.
    if (range.find_first_of("0123456789", range.find('-')) == std::string::npos ||
        last >= bytes.size())
      last = bytes.size() - 1;
    response.status = 206;
    // Both ends of a byte range are inclusive, hence the + 1: 900 to 999 is 100 bytes, announced
    // as "bytes 900-999/1000".
    response.body = bytes.substr(first, last - first + 1);
    response.headers.push_back({"Content-Range", "bytes " + std::to_string(first) + "-" +
                                                     std::to_string(last) + "/" +
                                                     std::to_string(bytes.size())});
  }
  return response;
}

// Every frame the player presented, as the decoding threads announced them.
class PresentedFrameLog {
 public:
  // The observer keeps a pointer to this log, so the log must stay where it is in memory, and the
  // observer must be taken off the player before the log goes. It is called on decoding threads,
  // which is why each access to the list takes the lock.
  explicit PresentedFrameLog(platform::QueuePlayer& player) {
    player.setFrameObserver([this](const Frame& frame) {
      std::lock_guard lock(mutex_);
      frames_.push_back(frame);
    });
  }
  // Returns a copy made under the lock, so a test can walk through it while further frames arrive.
  std::vector<Frame> frames() const {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  // Cheap enough to poll in a wait. While the clip plays, two calls may give different numbers, so
  // a test that needs a fixed point stores the result first.
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return frames_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Frame> frames_;
};

// A screen showing the video, or something else in its place.
struct VideoScreen {
  bool shown;
  MediaContainer::VideoConfiguration configuration;
  // Shared, not held by value: each screen value made by the fixture, and the binding below, must
  // see the same flag.
  std::shared_ptr<bool> paused;
  std::shared_ptr<platform::QueuePlayer> player;

  ui::View body() const {
    // Putting a text in the video's place takes the video out of the tree, which is how hide()
    // makes it disappear.
    if (!shown) return ui::Text("elsewhere");
    // The binding's closures hold their own reference to the flag, so they stay valid after this
    // screen value is gone.
    return VideoMediaContainer{
        configuration, kBackground,
        ui::Binding<bool>([paused = paused] { return *paused; },
                          [paused = paused](bool value) { *paused = value; }),
        player, nullptr};
  }
};

// Turns the main queue while it waits, so work posted there can make the condition true. The 60
// seconds only bound a hang: on a timeout the result is false, and callers assert it.
bool waitForVideo(const std::function<bool()>& condition) {
  return platform::MainQueue::runUntil(condition, 60s);
}

class VideoMediaContainerTest : public ::testing::Test {
 protected:
  // Records the clips once for a whole suite; its tests only read them. UnplayableVideoTest
  // inherits this and is a suite of its own, so it runs again there with a new directory, after
  // the other suite's teardown or before its setup.
  static void SetUpTestSuite() {
    directory = new kit::testing::TemporaryDirectory();
    writeVideoClip(shortClip(), 12);
    writeVideoClip(longClip(), 75);
  }
  static void TearDownTestSuite() {
    delete directory;
    directory = nullptr;
  }
  // A clip may still play while the members go: the log goes before the
  // player, so it must not hear of frames any more.
  void TearDown() override { player->setFrameObserver({}); }
  // Twelve frames: 0.48 s.
  static std::filesystem::path shortClip() { return directory->path() / "short.mp4"; }
  // Three seconds.
  static std::filesystem::path longClip() { return directory->path() / "long.mp4"; }

  MediaContainer::VideoConfiguration configuration(const platform::URL& url, bool loop) const {
    return {url, false, "A hand turns the card over", loop};
  }

  // The first call builds the tree and later ones replace its root, so a video that returns after
  // hide() meets the same tree and the same player. The configuration is kept in `shown`, which
  // hide() and setPaused() dereference: both need an earlier show().
  void show(const MediaContainer::VideoConfiguration& video) {
    shown = video;
    if (!tree) {
      tree.emplace(VideoScreen{true, video, paused, player});
    } else {
      tree->tree->setRoot(VideoScreen{true, video, paused, player});
      tree->tree->update();
    }
  }
  void hide() {
    tree->tree->setRoot(VideoScreen{false, *shown, paused, player});
    tree->tree->update();
  }
  // The flag is a plain bool that announces no change of its own. Setting the root again and
  // updating the tree is what makes the view read the new value.
  void setPaused(bool value) {
    *paused = value;
    tree->tree->setRoot(VideoScreen{true, *shown, paused, player});
    tree->tree->update();
  }

  // What the view paints at its centre.
  ui::Pixel paintedCentre() {
    // Needs the video on screen: after hide() there is no such node, and the result is
    // dereferenced unchecked.
    ui::Node* node = ui::testing::findFirst(tree->root(), "PlatformView");
    auto view = ui::PlatformViewImpl<VideoPlayerView>::platformView(*node);
    // The frame is set by hand to the size of the painter, so (160, 90) below is the middle of the
    // view.
    view->setFrame({0, 0, 320, 180});
    ui::Painter painter(320, 180);
    view->draw(painter);
    return painter.pixel(160, 90);
  }

  static inline kit::testing::TemporaryDirectory* directory = nullptr;
  std::shared_ptr<bool> paused = std::make_shared<bool>(false);
  // The first-frame deadline passes only when a test moves this clock.
  std::shared_ptr<ui::VirtualClock> clock = std::make_shared<ui::VirtualClock>();
  std::shared_ptr<platform::QueuePlayer> player = platform::QueuePlayer::make(clock);
  // The order of these members matters. The player needs the clock and the log needs the player,
  // so each is declared after what it uses. Destruction runs the other way: the tree goes first,
  // then the log, then the player.
  PresentedFrameLog log{*player};
  std::optional<MediaContainer::VideoConfiguration> shown;
  // Empty until the first show(), so a test can set the pause flag or an end handler before the
  // video appears.
  std::optional<ui::testing::TestTree> tree;
};

TEST_F(VideoMediaContainerTest, PlaysOnlyWhileNotPausedAndResumesWhereItPaused) {
  *paused = true;
  show(configuration(clipFileURL(longClip()), false));
  // Nothing plays here, so there is no frame to wait for. The test waits for the pipeline to
  // settle instead, after which the item's status can be read.
  ASSERT_TRUE(waitForVideo([&] { return player->isSettled(); }));
  EXPECT_EQ(player->items().size(), 1u);
  EXPECT_EQ(player->currentItem()->status(), platform::PlayerItem::Status::readyToPlay);
  EXPECT_TRUE(player->isMuted());
  EXPECT_FALSE(player->automaticallyWaitsToMinimizeStalling());
  EXPECT_EQ(player->rate(), 0);
  EXPECT_EQ(log.size(), 0u) << "paused at appearance: queued, not playing";
  EXPECT_EQ(paintedCentre(), kBackgroundPixel);

  setPaused(false);
  ASSERT_TRUE(waitForVideo([&] { return log.size() >= 5; }));
  setPaused(true);
  // Frames already on their way may still arrive just after the pause. The log is copied only once
  // the pipeline has settled; copied earlier, it could be too short and the check for no frame
  // while paused would fail.
  ASSERT_TRUE(waitForVideo([&] { return player->isSettled(); }));
  const auto beforePause = log.frames();
  ASSERT_TRUE(kit::testing::drainMainQueue());
  EXPECT_EQ(log.size(), beforePause.size()) << "no frame while paused";
  EXPECT_NE(paintedCentre(), kBackgroundPixel) << "the last frame stays";
  const auto item = player->currentItem();

  setPaused(false);
  // Waits for at least three frames after the pause, so that index beforePause.size() below exists
  // and some frames after the join are checked too.
  ASSERT_TRUE(waitForVideo([&] { return log.size() > beforePause.size() + 2; }));
  const auto frames = log.frames();
  const Frame& last = beforePause.back();
  const Frame& next = frames[beforePause.size()];
  // The same item goes on with the very next frame: not reloaded, not skipped.
  EXPECT_EQ(player->currentItem(), item);
  // If the last frame before the pause was at 240 ms, the next must be at 280. A reload would give
  // 0, and a skipped frame 320.
  EXPECT_EQ(inMilliseconds(next.itemTime), inMilliseconds(last.itemTime) + 40);
  // Walks the whole list from the first frame on, so the playing before the pause and after it
  // must form one unbroken run of 40 ms steps.
  for (std::size_t i = 1; i < frames.size(); ++i) {
    EXPECT_EQ(inMilliseconds(frames[i].itemTime), inMilliseconds(frames[i - 1].itemTime) + 40) << i;
  }
}

TEST_F(VideoMediaContainerTest, AClipPlayedOnceEndsOnceAndLeavesTheQueue) {
  std::vector<std::shared_ptr<platform::PlayerItem>> ended;
  // Set before the video is shown, so that the end of this short clip cannot be missed.
  player->setItemEndHandler([&](const auto& item) { ended.push_back(item); });
  show(configuration(clipFileURL(shortClip()), false));
  // Lets the work that the appearance put on the main queue run, so that the item is in the
  // player's queue before it is looked up.
  ASSERT_TRUE(kit::testing::drainMainQueue());
  ASSERT_EQ(player->items().size(), 1u);
  const auto item = player->currentItem();
  ASSERT_TRUE(waitForVideo([&] { return !ended.empty(); }));
  // A second end, or a new item queued in answer to the first end, would be delivered in this
  // turn. Without it the two checks below could pass too early.
  ASSERT_TRUE(kit::testing::drainMainQueue());
  EXPECT_EQ(ended, (std::vector{item}));
  EXPECT_TRUE(player->items().empty()) << "nothing queues it again";
  std::vector<std::int64_t> times;
  for (const Frame& frame : log.frames()) times.push_back(inMilliseconds(frame.itemTime));
  std::vector<std::int64_t> expected;
  // The times 0, 40 and so on up to 440: one for each of the twelve frames.
  for (int i = 0; i < 12; ++i) expected.push_back(i * 40);
  EXPECT_EQ(times, expected) << "every frame once, in order";
}

TEST_F(VideoMediaContainerTest, ALoopRestartsWithoutAGapAndEachAppearanceStartsAfresh) {
  std::vector<std::shared_ptr<platform::PlayerItem>> ended;
  player->setItemEndHandler([&](const auto& item) { ended.push_back(item); });
  show(configuration(clipFileURL(shortClip()), true));
  // Thirty frames are two full passes of twelve and half of a third, so two restarts are covered.
  ASSERT_TRUE(waitForVideo([&] { return log.size() >= 30; }));
  EXPECT_EQ(player->items().size(), 1u) << "one looping item";
  const auto frames = log.frames();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // The item time starts over with each pass: frame 11 is at 440 ms, frame 12 at 0 and frame 13
    // at 40.
    EXPECT_EQ(inMilliseconds(frames[i].itemTime), static_cast<std::int64_t>(i % 12) * 40) << i;
    if (i > 0) {
      // The running timeline goes on by one frame across each restart: no gap.
      EXPECT_EQ(inMilliseconds(frames[i].runningTime - frames[i - 1].runningTime), 40) << i;
    }
  }
  EXPECT_TRUE(ended.empty()) << "a looping video never ends";

  hide();
  EXPECT_EQ(player->rate(), 0);
  EXPECT_TRUE(player->items().empty());
  EXPECT_FALSE(player->currentTime().isValid());
  EXPECT_FALSE(player->frameSource()->latestFrame()) << "the picture goes with the items";
  // Read after the video is hidden, so it is also the index of the first frame that the next
  // appearance will present.
  const std::size_t beforeReturn = log.size();

  show(configuration(clipFileURL(shortClip()), true));
  ASSERT_TRUE(kit::testing::drainMainQueue());
  EXPECT_EQ(player->items().size(), 1u);
  ASSERT_TRUE(waitForVideo([&] { return log.size() > beforeReturn; }));
  // The frame at the stored index is the first after the return. The earlier appearance may have
  // stopped in the middle of a pass, so a time of 0 shows that its position was not kept.
  EXPECT_EQ(inMilliseconds(log.frames()[beforeReturn].itemTime), 0) << "from the beginning";
}

TEST_F(VideoMediaContainerTest, ALaterLooperTakesOverAndTheEarlierItemPlaysOut) {
  std::vector<std::shared_ptr<platform::PlayerItem>> ended;
  player->setItemEndHandler([&](const auto& item) { ended.push_back(item); });
  const auto clip = platform::PlayerItem::make(clipFileURL(shortClip()).absoluteString());
  // The loopers do not queue `clip` itself for the test to compare with: what ends or plays is
  // looked up through loopingItem().
  platform::PlayerLooper first(player, clip);
  player->play();
  // The first looper has to be repeating already, so that the second one takes over from a running
  // loop and not from an item that has yet to play once.
  ASSERT_TRUE(waitForVideo([&] { return first.loopCount() >= 1; }));

  platform::PlayerLooper second(player, clip);
  ASSERT_TRUE(waitForVideo([&] { return !ended.empty(); })) << "the first item repeats for ever";
  // The first item no longer repeats once the second looper exists: it plays its pass to the end
  // and reports that end, which a looping item otherwise does not do.
  EXPECT_EQ(ended, std::vector{first.loopingItem()});
  ASSERT_TRUE(waitForVideo([&] { return second.loopCount() >= 1; }));
  EXPECT_EQ(player->currentItem(), second.loopingItem());
  // Checked after the second looper has repeated at least once: its restarts add no further end.
  EXPECT_EQ(ended.size(), 1u);
}

struct UnplayableVideoRow {
  std::string name;
  // The URL for the service's base URL and the clip's folder.
  std::function<platform::URL(const std::string& base, const std::filesystem::path& folder)> url;
  // What the item's error says: not opened at all, or opened and not played.
  platform::PlayerItem::ErrorCode error;
};

// Joins the video fixture with a table of rows. The service is a member of the derived class, so
// it is destroyed before the player and the log of the base.
class UnplayableVideoTest : public VideoMediaContainerTest,
                            public ::testing::WithParamInterface<UnplayableVideoRow> {
 protected:
  sandbox::SandboxService service;
};

TEST_P(UnplayableVideoTest, ShowsTheBackgroundAndReportsNothing) {
  // Every row sets up the same pages and files, and its URL picks the one it is about. The scripts
  // are in place before the service starts.
  service.script("GET", "/page.mp4", {sandbox::ScriptedResponse(200, "<html>not a video</html>")});
  service.script("GET", "/missing.mp4", {sandbox::ScriptedResponse(404, "not found")});
  service.start();
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the player opens the file. The directory is shared by all rows, so later rows write the
  // text again and find the pipe already there.
  std::ofstream(directory->path() / "text.mp4") << "plain text, not a video";
  ::mkfifo((directory->path() / "pipe.mp4").c_str(), 0600);
  show(configuration(GetParam().url(service.baseURL(), directory->path()), false));
  // Waits for the failed status itself, not for isSettled(), which stays false for a failed item.
  // The null check comes first because the item may not be queued yet.
  ASSERT_TRUE(waitForVideo([&] {
    return player->currentItem() &&
           player->currentItem()->status() == platform::PlayerItem::Status::failed;
  }));
  ASSERT_TRUE(kit::testing::drainMainQueue());
  const auto error = player->currentItem()->error();
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->domain(), platform::PlayerItem::errorDomain);
  EXPECT_EQ(error->code(), GetParam().error);
  EXPECT_EQ(log.size(), 0u);
  EXPECT_FALSE(player->frameSource()->latestFrame());
  EXPECT_EQ(paintedCentre(), kBackgroundPixel);
  // The failed item is still the current one up to here; it leaves the queue when the video leaves
  // the screen.
  hide();
  EXPECT_TRUE(player->items().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Videos, UnplayableVideoTest,
    ::testing::Values(
        UnplayableVideoRow{"AWebPage",
                           [](const std::string& base, const auto&) {
                             return *platform::URL::fromString(base + "/page.mp4");
                           },
                           platform::PlayerItem::cannotPlay},
        UnplayableVideoRow{"NotFound",
                           [](const std::string& base, const auto&) {
                             return *platform::URL::fromString(base + "/missing.mp4");
                           },
                           platform::PlayerItem::cannotPlay},
        UnplayableVideoRow{"AFileOfText",
                           [](const std::string&, const std::filesystem::path& folder) {
                             // This file exists and can be opened, so the failure comes only when
                             // its content is to be played: cannotPlay, not cannotOpen.
                             return clipFileURL(folder / "text.mp4");
                           },
                           platform::PlayerItem::cannotPlay},
        UnplayableVideoRow{"AMissingFile",
                           [](const std::string&, const std::filesystem::path& folder) {
                             return clipFileURL(folder / "nowhere.mp4");
                           },
                           platform::PlayerItem::cannotOpen},
        UnplayableVideoRow{"APipe",
                           [](const std::string&, const std::filesystem::path& folder) {
                             // Opening it would wait for a writer for ever.
                             return clipFileURL(folder / "pipe.mp4");
                           },
                           platform::PlayerItem::cannotOpen},
        UnplayableVideoRow{"AFolder",
                           [](const std::string&, const std::filesystem::path& folder) {
                             return clipFileURL(folder);
                           },
                           platform::PlayerItem::cannotOpen},
        UnplayableVideoRow{"AnUnreachableHost",
                           [](const std::string&, const auto&) {
                             // The discard port: nothing listens there.
                             return *platform::URL::fromString("http://127.0.0.1:9/clip.mp4");
                           },
                           platform::PlayerItem::cannotPlay},
        UnplayableVideoRow{"AnFtpURL",
                           [](const std::string& base, const auto&) {
                             // Keeps the base URL from its first colon on and puts "ftp" in front,
                             // so host and port stay those of the running service and only the
                             // scheme is one the player does not open.
                             return *platform::URL::fromString("ftp" + base.substr(base.find(':')) +
                                                               "/clip.mp4");
                           },
                           platform::PlayerItem::cannotOpen}),
    kit::testing::RowName());

TEST_F(VideoMediaContainerTest, PlaysAClipServedOverLoopback) {
  sandbox::SandboxService service;
  const std::string bytes = clipBytes(shortClip());
  // Answers by the path's beginning, so the request for /clips/short.mp4 below lands here. The
  // player may ask several times for different ranges, and each request is answered on its own.
  service.handle("GET", "/clips/", [&](const sandbox::RecordedRequest& request) {
    return serveClip(bytes, request);
  });
  service.start();
  std::vector<std::shared_ptr<platform::PlayerItem>> ended;
  player->setItemEndHandler([&](const auto& item) { ended.push_back(item); });
  show(configuration(*platform::URL::fromString(service.baseURL() + "/clips/short.mp4"), false));
  ASSERT_TRUE(waitForVideo([&] { return !ended.empty(); }));
  // Twelve is the whole clip: no frame is lost on the way over the network.
  EXPECT_EQ(log.size(), 12u);
  EXPECT_FALSE(service.requests("/clips/short.mp4").empty());
}

TEST_F(VideoMediaContainerTest, AVideoStillLoadingAtItsDeadlineFailsAndShowsTheBackground) {
  sandbox::SandboxService service;
  // 20 bytes a second: years before the clip's index arrives.
  sandbox::ScriptedResponse dripping(200, clipBytes(longClip()));
  dripping.contentType = "video/mp4";
  dripping.dripInterval = 1s;
  dripping.dripSize = 20;
  service.script("GET", "/clips/slow.mp4", {dripping});
  service.start();
  show(configuration(*platform::URL::fromString(service.baseURL() + "/clips/slow.mp4"), false));
  ASSERT_TRUE(kit::testing::drainMainQueue());
  // The test keeps its own reference, so the item's status can be read on both sides of the
  // deadline.
  const auto item = player->currentItem();
  ASSERT_NE(item, nullptr);

  // The clock stops one millisecond short of the deadline, where the item must still be undecided.
  // The next millisecond reaches the deadline exactly, and that is enough to fail it.
  clock->advance(platform::QueuePlayer::firstFrameDeadline - 1ms);
  EXPECT_EQ(item->status(), platform::PlayerItem::Status::unknown);
  clock->advance(1ms);
  EXPECT_EQ(item->status(), platform::PlayerItem::Status::failed);
  // A failed item does not count as settled, so a wait for isSettled() here would run into its
  // timeout.
  EXPECT_FALSE(player->isSettled());
  // Its pipeline, and what it held, goes.
  EXPECT_TRUE(waitForVideo([] { return platform::detail::livePipelineCount() == 0; }));
  EXPECT_EQ(log.size(), 0u);
  EXPECT_FALSE(player->frameSource()->latestFrame());
  EXPECT_EQ(paintedCentre(), kBackgroundPixel);
  hide();
  EXPECT_TRUE(player->items().empty());
}

TEST_F(VideoMediaContainerTest, TheDeadlineMeansNothingOnceTheFirstFrameCame) {
  show(configuration(clipFileURL(longClip()), false));
  ASSERT_TRUE(waitForVideo([&] { return log.size() >= 2; }));
  // Goes well past the deadline after frames have come. Had the deadline stayed armed, the item
  // would turn to failed, as in the test above.
  clock->advance(platform::QueuePlayer::firstFrameDeadline * 2);
  EXPECT_EQ(player->currentItem()->status(), platform::PlayerItem::Status::readyToPlay);
  // Counted after the clock has moved, so the frames awaited below were presented after the
  // deadline. The long clip has 75 frames, which leaves plenty to come.
  const std::size_t played = log.size();
  ASSERT_TRUE(waitForVideo([&] { return log.size() > played + 2; })) << "it plays on";
}

// In the child: the video on screen under a unit test host.
[[noreturn]] void playUnderATestHost(const std::filesystem::path& clip) {
  ::setenv("XCTestConfigurationFilePath", "/tmp/tests.xctestconfiguration", 1);
  // Made after the environment variable is set, so the player and the view both start under the
  // simulated test host.
  auto player = platform::QueuePlayer::make();
  auto paused = std::make_shared<bool>(false);
  const MediaContainer::VideoConfiguration video{clipFileURL(clip), true, "Clip", true};
  ui::testing::TestTree tree(VideoScreen{true, video, paused, player});
  *paused = true;
  // Pausing and resuming after the appearance covers the other path by which playing could start,
  // not only the first showing.
  tree.tree->setRoot(VideoScreen{true, video, paused, player});
  tree.tree->update();
  *paused = false;
  tree.tree->setRoot(VideoScreen{true, video, paused, player});
  tree.tree->update();
  bool drained = false;
  // Queued after all the updates, so when it runs, the work they put on the main queue before it
  // has run too.
  platform::mainQueue()->async([&] { drained = true; });
  platform::MainQueue::runUntil([&] { return drained; }, 60s);
  // Printed to stderr because that is the output a death test matches against its pattern.
  std::fprintf(stderr, "items %zu, frames %llu, muted %d\n", player->items().size(),
               static_cast<unsigned long long>(player->frameSource()->frameCount()),
               player->isMuted() ? 1 : 0);
  std::fflush(stderr);
  // Ends the child at once with code 0, without destructors or exit handlers. Buffered output need
  // not be written by this call, hence the flush before it.
  std::_Exit(0);
}

TEST_F(VideoMediaContainerTest, UnderAUnitTestHostNothingIsLoadedWhateverThePauseFlagSays) {
  // In this style the child is a fresh run of the test program up to this statement, not a bare
  // fork of a process whose decoding threads would be missing. The environment variable is set in
  // that child only, so other tests do not see it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Both the exit code and the text must match. "muted 0" says more than that nothing played: a
  // player whose video was really set up is muted, as the first test checks.
  EXPECT_EXIT(playUnderATestHost(shortClip()), ::testing::ExitedWithCode(0),
              "items 0, frames 0, muted 0");
}

// A button under the video, filling the same place.
struct VideoOverButton {
  // Shared so that the test reads the same counter that the button's closure raises, however often
  // the view value is copied.
  std::shared_ptr<int> taps;
  MediaContainer::VideoConfiguration configuration;
  ui::View body() const {
    return ui::ZStack({
        ui::Button("Behind", [taps = taps] { ++*taps; }),
        VideoMediaContainer{configuration, kBackground, ui::Binding<bool>::constant(true),
                            platform::QueuePlayer::make(), nullptr},
    });
  }
};

TEST_F(VideoMediaContainerTest, TouchesPassThroughAndAScreenReaderReadsOneElement) {
  auto taps = std::make_shared<int>(0);
  // A label that is also a translation key is still read as it stands.
  const MediaContainer::VideoConfiguration video{clipFileURL(shortClip()), true,
                                                 "common.video_player.title", false};
  ui::testing::TestTree layered(VideoOverButton{taps, video});
  ui::Inspector inspector(layered.tree);
  ui::Node* videoNode = ui::testing::findFirst(layered.root(), "PlatformView");
  ASSERT_NE(videoNode, nullptr);
  // The tap is aimed at the video's node, yet the counter belongs to the button: it rises only if
  // the video lets the touch through.
  EXPECT_TRUE(inspector.tap(*videoNode));
  EXPECT_EQ(*taps, 1) << "the tap reached the button behind the video";

  // A second tree without the button, which would add an element of its own to the reading order
  // and hide whether the video gives exactly one.
  ui::testing::TestTree alone(VideoMediaContainer{video, kBackground,
                                                  ui::Binding<bool>::constant(true),
                                                  platform::QueuePlayer::make(), nullptr});
  const auto elements = ui::readingOrder(alone.root());
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].label, "common.video_player.title");
}

TEST(VideoConfiguration, IsEqualOnlyWhenAllFourFieldsAre) {
  const auto url = *platform::URL::fromString("https://example.com/clip.mp4");
  const MediaContainer::VideoConfiguration base{url, true, "Clip", true};
  struct Row {
    std::string name;
    MediaContainer::VideoConfiguration other;
    bool equal;
  };
  // Each row after the first differs from `base` in one field, so a field left out of the
  // comparison fails exactly one row. The label differs only in the case of a letter, which must
  // count as well.
  for (const Row& row : {
           Row{"Same", {url, true, "Clip", true}, true},
           Row{"LoopOnly", {url, true, "Clip", false}, false},
           Row{"ShowPlayPauseOnly", {url, false, "Clip", true}, false},
           Row{"LabelOnly", {url, true, "clip", true}, false},
           Row{"URLOnly",
               {*platform::URL::fromString("https://example.com/other.mp4"), true, "Clip", true},
               false},
       }) {
    // All rows run in one test, so the row's name is added to tell which of them failed.
    EXPECT_EQ(base == row.other, row.equal) << row.name;
  }
}

}  // namespace
}  // namespace core
