/*
 * Runs a video recording service through real encoders and files, and through scripted writers for
 * failures that real ones do not give on demand. The fixture supplies the service's surroundings:
 * a logger that keeps records, a delegate that keeps callbacks, a settable date, a temporary
 * folder and two inputs that note the samples passed to them. Samples passed to an input and
 * samples dropped with a record move one shared counter, and a helper waits on it before it hands
 * over the next sample, so the results do not hang on encoder speed. A finish can be reported
 * after the call returns, so tests wait for the delegate's outcome before they open the file. The
 * last cases check error metadata and bit rates without the service.
 */
#include "Core/camera/video_writer_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "Core/camera/asset_writer_input_builder.h"
#include "Core/camera/platform_asset_writer.h"
#include "Core/camera/video_writer_flow_error.h"
#include "tests/support/media_probe.h"
#include "tests/support/media_samples.h"
#include "tests/support/temporary_directory.h"

namespace core {
namespace {

using platform::MediaTime;
using std::chrono::seconds;

// How many samples the service is done with: taken by an input, or dropped
// with a record. Once it has caught up with the samples handed over, nothing
// queued can take an input's room any more.
class SampleProgress {
 public:
  // The count changes under the lock, so a waiter cannot miss the change between its check and its
  // sleep.
  void noteDone() {
    std::lock_guard lock(mutex_);
    ++done_;
    changed_.notify_all();
  }
  // The count is a running total since the fixture was made, not a number of further samples, so
  // waitFor(0) returns at once. False means that 30 seconds passed without reaching it.
  bool waitFor(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, seconds(30), [&] { return done_ >= count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int done_ = 0;
};

// Keeps every record, at once, on the calling thread.
class RecordingLogger : public Logging {
 public:
  struct Record {
    Level level;
    std::string message;
    std::string function;
  };
  // The message is produced here, so its text shows the state at the time of the call. The
  // exception and the metadata are not kept. The method is const, which is why the store and its
  // mutex are mutable.
  void log(Level level, std::exception_ptr, LogMessageProducer message, UntypedMap,
           SourceLocation location) const override {
    auto text = message().value;
    // The count depends on the service's wording. "append: video sample dropped: no image buffer"
    // counts, while "append: Session started with sourceTime: 1.000000" does not. If a drop were
    // worded without one of these phrases, the next appendWhenReady would wait 30 seconds and
    // fail.
    const bool dropsASample =
        text.starts_with("append: ") &&
        (text.find("dropping") != std::string::npos || text.find("dropped") != std::string::npos ||
         text.find("early return") != std::string::npos);
    {
      std::lock_guard lock(mutex_);
      records_.push_back({level, std::move(text), location.function_name()});
    }
    // The record is stored before the count moves, so whoever wakes on the count already finds it.
    if (dropsASample) progress->noteDone();
  }
  // Returns a copy made under the lock, so callers can walk through it while the service goes on
  // logging.
  std::vector<Record> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  // The pointer is const but the counter behind it is not, so the const log() can still move it.
  // The fixture's inputs share the same counter.
  const std::shared_ptr<SampleProgress> progress = std::make_shared<SampleProgress>();

  bool has(const std::string& text) const {
    for (const auto& record : records()) {
      if (record.message.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<Record> records_;
};

// Keeps the callbacks in the order they arrive. The lock lets them come from a thread other than
// the one that reads them.
class Delegate : public VideoWriterServiceDelegate {
 public:
  void didStopRecording() override { note("stop", {}); }
  void didFinishRecording(const std::filesystem::path& url) override { note("finish", url); }
  void didFailToFinishRecording(const std::filesystem::path& url) override { note("fail", url); }

  // The outcome after a finish: "finish" or "fail", with the file.
  std::pair<std::string, std::filesystem::path> outcome() {
    std::unique_lock lock(mutex_);
    // The first call is expected to be "stop", so the outcome is the second. If it has not come
    // after 60 seconds the result is an empty pair, which equals neither "finish" nor "fail".
    changed_.wait_for(lock, seconds(60), [this] { return calls_.size() >= 2; });
    return calls_.size() >= 2 ? calls_[1] : std::pair<std::string, std::filesystem::path>{};
  }
  // Does not wait: it gives the calls that have arrived so far. After a finish that reports later,
  // call outcome() first.
  std::vector<std::string> names() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const auto& call : calls_) result.push_back(call.first);
    return result;
  }

 private:
  void note(std::string name, std::filesystem::path url) {
    std::lock_guard lock(mutex_);
    calls_.emplace_back(std::move(name), std::move(url));
    changed_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::pair<std::string, std::filesystem::path>> calls_;
};

// Time stands still until a test moves it. Tests move it by a second where a further writer has to
// show up as a file of its own.
struct FixedDate : DateProviding {
  platform::Date date;
  platform::Date currentDate() const override { return date; }
};

// An empty directory stands for a capture folder that cannot be had. The clean-up does nothing, so
// it cannot change the files that tests count.
struct Folder : FilePathHelping {
  std::optional<std::filesystem::path> directory;
  std::optional<std::filesystem::path> captureMediaDirectory() const override { return directory; }
  void removeOrphanedCaptureMedia() const override {}
};

// One unit is 1/600 second: at(600) is 1 s and at(624) is 1.04 s, one frame later at 25 frames per
// second.
MediaTime at(std::int64_t value) {
  return MediaTime::make(value, 600);
}

// The real input, noting each sample it takes.
class WatchedInput : public PlatformAssetWriterInput {
 public:
  // Builds on the platform input inside the one given. The cast is to a reference, so an input of
  // another type throws std::bad_cast instead of giving null.
  WatchedInput(const std::shared_ptr<AssetInputWritable>& input,
               std::shared_ptr<SampleProgress> progress)
      : PlatformAssetWriterInput(dynamic_cast<const PlatformAssetWriterInput&>(*input).input()),
        progress_(std::move(progress)) {}

  bool append(const std::shared_ptr<const platform::SampleBuffer>& sample) override {
    const bool taken = PlatformAssetWriterInput::append(sample);
    // Counted whatever the result, since a refused sample is over as well. It comes after the
    // append, so a room check that follows the count sees the input with this sample already
    // passed to it.
    progress_->noteDone();
    return taken;
  }

 private:
  std::shared_ptr<SampleProgress> progress_;
};

class VideoWriterServiceTest : public ::testing::Test {
 protected:
  // Each call makes new trackers and a new manager, but the inputs, logger, delegate, dates and
  // folder are the fixture's and are shared by all services made in one test.
  std::shared_ptr<VideoWriterService> makeService(
      bool recordAudio = true,
      std::shared_ptr<const AssetWriterBuilding> builder = std::make_shared<AssetWriterBuilder>()) {
    auto service = std::make_shared<VideoWriterService>(
        std::move(builder), audio, platform::DateFormatter("yyyy.MM.dd-HH.mm.ss.SS"), dates,
        FileManager::defaultManager(), folder, logger, recordAudio,
        std::make_unique<RecordingTracker>(), std::make_unique<SessionSourceTimeTracker>(), video,
        std::make_unique<VideoWriterManager>());
    service->setDelegate(delegate);
    return service;
  }

  // Hands the sample over once the service is done with the ones handed
  // before and the input has room, as a capture that keeps pace with the
  // encoder would: the service's own checks then find room too, whatever
  // the load.
  void appendWhenReady(VideoWriterService& service,
                       const std::shared_ptr<const platform::SampleBuffer>& sample,
                       MediaType type) {
    auto& input = type == MediaType::video ? *video : *audio;
    // A failed ASSERT leaves only this helper, not the test that called it; the sample is then not
    // handed over and the test goes on with its failure noted.
    ASSERT_TRUE(logger->progress->waitFor(handed));
    const auto deadline = std::chrono::steady_clock::now() + seconds(30);
    // Gives up waiting after 30 seconds and hands the sample over anyway. The steady clock keeps
    // the limit right if the system time changes.
    while (!input.input()->isReadyForMoreMediaData() &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Samples that a test passes straight to service.append are not counted here, though the
    // progress counts them. Use this helper after such a call and its wait could end one sample
    // too soon.
    ++handed;
    service.append(sample, type);
  }

  // Lists each entry of the folder in no fixed order, so compare the number of files and not their
  // positions.
  std::vector<std::filesystem::path> files() const {
    std::vector<std::filesystem::path> result;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
      result.push_back(entry.path());
    }
    return result;
  }

  // Members are initialised in this order and later ones read earlier ones: folder needs
  // directory, and both inputs need logger. Destruction runs the other way, so the directory
  // outlives the objects that use it.
  kit::testing::TemporaryDirectory directory;
  std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
  std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
  std::shared_ptr<FixedDate> dates = std::make_shared<FixedDate>();
  std::shared_ptr<Folder> folder = [this] {
    auto result = std::make_shared<Folder>();
    result->directory = directory.path();
    return result;
  }();
  std::shared_ptr<WatchedInput> video = std::make_shared<WatchedInput>(
      AssetWriterInputBuilder::video(AssetWriterInputBuilder::BitRate::low), logger->progress);
  std::shared_ptr<WatchedInput> audio =
      std::make_shared<WatchedInput>(AssetWriterInputBuilder::audio(), logger->progress);
  // Samples handed to the service through appendWhenReady.
  int handed = 0;
};

TEST_F(VideoWriterServiceTest, RecordsFiftyFramesAndTwoSecondsOfToneIntoAPlayableFile) {
  auto service = makeService();
  service->setCameraId('1');
  service->startRecording();
  // The tone starts a tenth of a second before the first frame, so the file
  // starts at the first sample, an audio one.
  constexpr std::int64_t start = 6000;  // 10 s in 1/600 s
  std::int64_t toneAt = 0;
  for (int frame = 0; frame < 50; ++frame) {
    const std::int64_t frameTime = start + 60 + frame * 24;  // 25 per second
    // Hands over the tone that is due by this frame, so both streams advance together. In units of
    // 1/44100 s the recording starts at 441000 and the first frame is at 445410, so five buffers
    // (offsets 0 to 4096) go first. The tone ends after 87 buffers, or 89088 samples, about 2.02
    // s.
    while (toneAt < 2 * 44100 && start * 44100 / 600 + toneAt <= frameTime * 44100 / 600) {
      appendWhenReady(*service,
                      kit::testing::toneSample(
                          toneAt, 1024, MediaTime::make(start * 44100 / 600 + toneAt, 44100)),
                      MediaType::audio);
      toneAt += 1024;
    }
    appendWhenReady(*service, kit::testing::videoSample(1280, 720, frame, at(frameTime)),
                    MediaType::video);
  }
  service->finishRecording();
  const auto [outcome, url] = delegate->outcome();
  ASSERT_EQ(outcome, "finish");
  EXPECT_EQ(url.parent_path(), directory.path());
  EXPECT_EQ(url.filename().string().substr(0, 3), "vid");
  // The last eight characters are the camera id set above and the extension.
  EXPECT_EQ(url.filename().string().substr(url.filename().string().size() - 8), "_id1.mp4");

  const auto file = kit::testing::probeMedia(url);
  // Stops here if a track is absent, because the checks below dereference both.
  ASSERT_TRUE(file.video && file.audio);
  EXPECT_EQ(file.video->codec, "h264");
  EXPECT_EQ(file.video->profile, "Constrained Baseline");
  // The frames go in at 1280x720 and are stored at half that size.
  EXPECT_EQ(file.video->width, 640);
  EXPECT_EQ(file.video->height, 360);
  // One packet for each frame handed over; the next check rules out drops for lack of room.
  EXPECT_EQ(file.video->packets, 50);
  EXPECT_FALSE(logger->has("not ready"));
  EXPECT_NEAR(file.video->bitRate(), 4e6, 1e6);
  ASSERT_TRUE(file.video->rotation);
  // The rotation is stored beside the picture, whose size stays 640 by 360.
  EXPECT_NEAR(*file.video->rotation, -90, 0.01);
  EXPECT_NEAR(file.video->start, 0.1, 0.001) << "the first frame comes after the first tone";
  EXPECT_EQ(file.audio->codec, "aac");
  EXPECT_EQ(file.audio->channels, 1);
  EXPECT_EQ(file.audio->sampleRate, 44100);
  EXPECT_NEAR(file.audio->start, 0, 0.001) << "the file starts at the first sample";
  EXPECT_NEAR(file.audio->duration, 2.0, 0.05);
  // The session time is the tone's 6000/600 = 10 s, not the first frame's 10.1 s.
  EXPECT_TRUE(logger->has("append: Initialising session with sourceTime: 10.000000"));
}

TEST_F(VideoWriterServiceTest, AFinishWithoutSamplesIsReportedAsAFailure) {
  auto service = makeService();
  service->startRecording();
  service->finishRecording();
  const auto [outcome, url] = delegate->outcome();
  EXPECT_EQ(outcome, "fail");
  // The whole list is compared: "stop" comes before "fail", and no "finish" has come.
  EXPECT_EQ(delegate->names(), (std::vector<std::string>{"stop", "fail"}));
  bool reported = false;
  for (const auto& record : logger->records()) {
    if (record.level == Logging::Level::error &&
        record.message.ends_with("\nFrames written: false")) {
      reported = true;
      // It leaves the device: it names the operation, not the completion.
      EXPECT_NE(record.function.find("finishRecording()"), std::string::npos) << record.function;
    }
  }
  // Needed because the check of the function name sits inside the loop and would be skipped
  // without a matching record.
  EXPECT_TRUE(reported);
}

// A delegate that leaves out the failure callback cannot be made: failures
// never arrive dressed as finished recordings.
struct FinishOnlyDelegate : VideoWriterServiceDelegate {
  void didStopRecording() override {}
  void didFinishRecording(const std::filesystem::path&) override {}
};
// Checked when this is compiled: a default body for the failure callback would stop the build.
static_assert(std::is_abstract_v<FinishOnlyDelegate>);

TEST_F(VideoWriterServiceTest, FinishingWhenNotRecordingDoesNothing) {
  auto service = makeService();
  EXPECT_NO_THROW(service->finishRecording());
  // Not even "stop" is sent, as nothing was running.
  EXPECT_TRUE(delegate->names().empty());
  EXPECT_TRUE(logger->has("finishRecording: Early return - not recording"));
}

TEST_F(VideoWriterServiceTest, ASecondStartWhileRecordingChangesNothing) {
  auto service = makeService();
  service->startRecording();
  appendWhenReady(*service, kit::testing::videoSample(64, 36, 0, at(600)), MediaType::video);
  appendWhenReady(*service, kit::testing::videoSample(64, 36, 1, at(624)), MediaType::video);
  service->startRecording();
  appendWhenReady(*service, kit::testing::videoSample(64, 36, 2, at(648)), MediaType::video);
  service->finishRecording();
  const auto [outcome, url] = delegate->outcome();
  ASSERT_EQ(outcome, "finish");
  // The date does not move in this test, so a second writer could have the same file name. The
  // three packets and the start at zero below show that the first writer went on.
  EXPECT_EQ(files().size(), 1u) << "no second writer";
  EXPECT_TRUE(logger->has("startRecording: already recording, nothing changes"));
  const auto file = kit::testing::probeMedia(url);
  ASSERT_TRUE(file.video);
  EXPECT_EQ(file.video->packets, 3);
  EXPECT_NEAR(file.video->start, 0, 0.001) << "the session started once, at the first frame";
}

TEST_F(VideoWriterServiceTest, PreparingTwiceKeepsTheFirstWriter) {
  auto service = makeService();
  service->prepareRecording();
  // With a later date a second writer would get a file name of its own, and the count below would
  // be 2. The first file exists as soon as the writer is prepared, before any sample.
  dates->date = dates->date.addingTimeInterval(1);
  service->prepareRecording();
  EXPECT_TRUE(logger->has("prepareRecording: writer already exists, skipping"));
  EXPECT_EQ(files().size(), 1u);
}

TEST_F(VideoWriterServiceTest, APreparationInAStartIsRecordedAsPrepareRecording) {
  auto service = makeService();
  service->startRecording();
  std::vector<std::string> preparation;
  for (const auto& record : logger->records()) {
    // Keeps only the preparation's own records; those of startRecording around it would name
    // another function.
    if (!record.message.starts_with("prepareRecording")) continue;
    preparation.push_back(record.message);
    EXPECT_NE(record.function.find("prepareRecording()"), std::string::npos) << record.function;
  }
  // Comparing the whole list fixes the order and shows that preparation ran once. Status 1 is
  // AVFoundation's number for writing.
  EXPECT_EQ(preparation, (std::vector<std::string>{"prepareRecording: pre-building AVAssetWriter",
                                                   "prepareRecording: writer ready, status 1"}));
  service->cancelRecording();
}

// The queue's work belongs to the operation that queued it: its records
// name append and finishRecording.
TEST_F(VideoWriterServiceTest, TheQueuedWorksRecordsNameTheOperationThatQueuedIt) {
  auto service = makeService();
  service->startRecording();
  appendWhenReady(*service, kit::testing::videoSample(64, 36, 0, at(600)), MediaType::video);
  // This frame has the same time as the one before, so it is dropped and leaves a record of a drop
  // to check.
  appendWhenReady(*service, kit::testing::videoSample(64, 36, 1, at(600)), MediaType::video);
  service->finishRecording();
  // Waiting for the outcome gives the queued work time to log before the records are read.
  ASSERT_EQ(delegate->outcome().first, "finish");
  std::size_t checked = 0;
  for (const auto& record : logger->records()) {
    for (const std::string operation : {"append", "finishRecording"}) {
      if (!record.message.starts_with(operation + ":")) continue;
      ++checked;
      // The function name is matched from "::" to the opening bracket, so a longer name that
      // merely contains the word does not pass.
      EXPECT_NE(record.function.find("::" + operation + "("), std::string::npos)
          << record.message << " names " << record.function;
    }
  }
  EXPECT_TRUE(logger->has("append: Session started with sourceTime: 1.000000"));
  EXPECT_TRUE(logger->has("append: video sample dropped"));
  EXPECT_TRUE(logger->has("finishRecording: Finish writing operation completed"));
  // The loop would also pass if it matched nothing; the lower limit shows that records were really
  // compared.
  EXPECT_GE(checked, 4u);
}

TEST_F(VideoWriterServiceTest, ANewRecordingAfterACompletedOneKeepsItsFile) {
  auto service = makeService();
  service->startRecording();
  appendWhenReady(*service, kit::testing::videoSample(64, 36, 0, at(600)), MediaType::video);
  service->finishRecording();
  const auto [outcome, first] = delegate->outcome();
  ASSERT_EQ(outcome, "finish");
  // Moves the date after the first recording has finished, so the second gets its own file name
  // and two files can be counted.
  dates->date = dates->date.addingTimeInterval(1);
  service->startRecording();
  EXPECT_TRUE(std::filesystem::exists(first));
  EXPECT_EQ(files().size(), 2u);
  service->cancelRecording();
}

// The real builder, keeping what it built.
struct KeepingBuilder : AssetWriterBuilder {
  // The service asks for a writer through a const method, so the member that remembers it is
  // mutable. Holding it here lets a test read the writer's status after the service is done with
  // it.
  mutable std::shared_ptr<AssetWritable> built;
  std::shared_ptr<AssetWritable> assetWriter(const std::filesystem::path& url) const override {
    return built = AssetWriterBuilder::assetWriter(url);
  }
};

TEST_F(VideoWriterServiceTest, CancelClosesTheWriterLeavesNoFileAndDropsQueuedSamples) {
  auto builder = std::make_shared<KeepingBuilder>();
  auto service = makeService(true, builder);
  service->startRecording();
  for (int frame = 0; frame < 3; ++frame) {
    // Passed straight to the service, without waiting for room, so that samples may still be
    // queued when the cancel comes.
    service->append(kit::testing::videoSample(1280, 720, frame, at(600 + frame * 24)),
                    MediaType::video);
  }
  service->cancelRecording();
  ASSERT_TRUE(builder->built);
  // Read right after cancelRecording returns, so the writer has to be closed by then and not at
  // some later time.
  EXPECT_EQ(builder->built->status(), platform::AssetWriterStatus::cancelled)
      << "encoders and file closed before the file was removed";
  EXPECT_TRUE(files().empty());
  // The time 700 lies after the last frame's 648, so it is the cancelled recording and not the
  // sample's time that must keep it out.
  service->append(kit::testing::videoSample(64, 36, 9, at(700)), MediaType::video);
  EXPECT_TRUE(files().empty());
  // A cancel tells the delegate nothing: no "stop", no "finish" and no "fail".
  EXPECT_TRUE(delegate->names().empty());
}

// Both encoders hold samples of their own when the cancel comes (the queues
// are short, so most samples have reached them): closing must free what they
// hold, which the sanitizer preset's leak check sees.
TEST_F(VideoWriterServiceTest, CancelWhileBothEncodersHoldSamplesLeavesNoFile) {
  auto builder = std::make_shared<KeepingBuilder>();
  auto service = makeService(true, builder);
  service->startRecording();
  for (int frame = 0; frame < 20; ++frame) {
    appendWhenReady(*service, kit::testing::videoSample(1280, 720, frame, at(600 + frame * 24)),
                    MediaType::video);
    appendWhenReady(
        *service,
        kit::testing::toneSample(frame * 1024, 1024, MediaTime::make(44100 + frame * 1024, 44100)),
        MediaType::audio);
  }
  service->cancelRecording();
  ASSERT_TRUE(builder->built);
  EXPECT_EQ(builder->built->status(), platform::AssetWriterStatus::cancelled);
  EXPECT_TRUE(files().empty());
  EXPECT_TRUE(delegate->names().empty());
}

TEST_F(VideoWriterServiceTest, AudioBeforeAnyVideoStartsTheSession) {
  auto service = makeService();
  service->startRecording();
  appendWhenReady(*service, kit::testing::toneSample(0, 1024, MediaTime::make(44100, 44100)),
                  MediaType::audio);
  // 612/600 is 1.02 s, and the session began with the tone at 1 s, hence the start of 0.02 checked
  // below.
  appendWhenReady(*service, kit::testing::videoSample(64, 36, 0, at(612)), MediaType::video);
  service->finishRecording();
  const auto [outcome, url] = delegate->outcome();
  ASSERT_EQ(outcome, "finish");
  EXPECT_TRUE(logger->has("append: Initialising session with sourceTime: 1.000000"));
  const auto file = kit::testing::probeMedia(url);
  ASSERT_TRUE(file.video);
  EXPECT_NEAR(file.video->start, 0.02, 0.001);
}

TEST_F(VideoWriterServiceTest, BadSamplesAreDroppedWithARecordAndTheFileStaysGood) {
  auto service = makeService();
  service->startRecording();
  const auto frame = [](int number, std::int64_t time) {
    return kit::testing::videoSample(64, 36, number, at(time));
  };
  const auto huge = std::make_shared<platform::PixelBuffer>(9000, 2);
  // Frames 0, 1 and 5 are good, at 1.00, 1.08 and 1.16 s. The frame without an image and the
  // 9000x2 one have acceptable times, so only their image can be the cause.
  const std::pair<std::shared_ptr<const platform::SampleBuffer>, MediaType> samples[] = {
      {frame(0, 600), MediaType::video},
      {frame(1, 648), MediaType::video},
      {platform::SampleBuffer::video(nullptr, at(660)), MediaType::video},
      {frame(2, 648), MediaType::video},
      {frame(3, 624), MediaType::video},
      {frame(4, 590), MediaType::video},
      {kit::testing::toneSample(0, 1024, at(500)), MediaType::audio},
      {platform::SampleBuffer::video(huge, at(680)), MediaType::video},
      {frame(5, 696), MediaType::video},
  };
  // A dropped sample moves the counter through its log record, so the wait for the next one also
  // confirms that the drop was recorded.
  for (const auto& [sample, type] : samples) appendWhenReady(*service, sample, type);
  service->finishRecording();
  const auto [outcome, url] = delegate->outcome();
  ASSERT_EQ(outcome, "finish");
  // The frame without an image was at 1.1 s, yet the next messages still give 1.08 as the last
  // time: a dropped sample does not move it. The frame at 590 is both before the start and not
  // after the last one, and the message names the start.
  for (const char* text :
       {"video sample dropped: no image buffer",
        "video sample dropped: time 1.080000 not after the last sample's 1.080000",
        "video sample dropped: time 1.040000 not after the last sample's 1.080000",
        "video sample dropped: time 0.983333 before the session's start",
        "audio sample dropped: time 0.833333 before the session's start",
        "video sample dropped: unexpected image size 9000x2"}) {
    EXPECT_TRUE(logger->has(text)) << text;
  }
  const auto file = kit::testing::probeMedia(url);
  ASSERT_TRUE(file.video);
  EXPECT_EQ(file.video->packets, 3);
}

TEST_F(VideoWriterServiceTest, SamplesAfterFinishAreDropped) {
  auto service = makeService();
  service->startRecording();
  appendWhenReady(*service, kit::testing::videoSample(64, 36, 0, at(600)), MediaType::video);
  service->finishRecording();
  // Its time is later than the first frame's, so only the finished recording can be the reason for
  // the drop. Either way the file must hold a single packet.
  service->append(kit::testing::videoSample(64, 36, 1, at(624)), MediaType::video);
  const auto [outcome, url] = delegate->outcome();
  ASSERT_EQ(outcome, "finish");
  EXPECT_EQ(kit::testing::probeMedia(url).video->packets, 1);
}

TEST_F(VideoWriterServiceTest, WithoutAudioTheAudioInputIsNeverAdded) {
  auto service = makeService(false);
  service->startRecording();
  appendWhenReady(*service, kit::testing::videoSample(64, 36, 0, at(600)), MediaType::video);
  // Goes straight to the service, because appendWhenReady would first wait for room on an input
  // that was not added to the writer.
  service->append(kit::testing::toneSample(0, 1024, at(601)), MediaType::audio);
  service->finishRecording();
  const auto [outcome, url] = delegate->outcome();
  ASSERT_EQ(outcome, "finish");
  EXPECT_FALSE(kit::testing::probeMedia(url).audio);
}

// The failures of preparing and finishing, with their messages.
class ScriptedWriter : public AssetWritable {
 public:
  // Set these through the builder's writer. Refusals and failStart have to be set before the
  // service starts, while failed can be switched on in the middle of a recording.
  bool refuseVideo = false, refuseAudio = false, failStart = false, failed = false;
  std::filesystem::path url = "/nonexistent/out.mp4";

  // Null unless a failure is scripted, as there is then no error to report.
  std::exception_ptr error() const override {
    return failStart || failed ? std::make_exception_ptr(platform::MediaError(
                                     platform::MediaError::assetWriterDomain, 4, "disk full"))
                               : nullptr;
  }
  UntypedMap errorMetadata() const override {
    return mediaErrorMetadata(
        platform::MediaError(platform::MediaError::assetWriterDomain, 4, "disk full"));
  }
  std::filesystem::path outputURL() const override { return url; }
  platform::AssetWriterStatus status() const override {
    // A start that is to fail shows as failed only after startWriting was called; until then the
    // status is unknown, as with a fresh writer.
    if (failed || (started && failStart)) return platform::AssetWriterStatus::failed;
    return started ? platform::AssetWriterStatus::writing : platform::AssetWriterStatus::unknown;
  }
  void add(const std::shared_ptr<platform::AssetWriterInput>&) override {}
  bool canAdd(const std::shared_ptr<platform::AssetWriterInput>& input) const override {
    const bool isVideo = input->mediaType() == platform::CaptureMediaType::video;
    // Whatever is not video falls under the audio flag.
    return isVideo ? !refuseVideo : !refuseAudio;
  }
  // Completes at once on the caller's thread, with no file written.
  void finishWriting(std::function<void()> done) override { done(); }
  void startSession(MediaTime) override {}
  bool startWriting() override {
    // Set even when the start fails, since status() needs it to report that failure.
    started = true;
    return !failStart;
  }
  void cancelWriting() override {}

 private:
  bool started = false;
};

// Hands out the same writer on each call and ignores the path, so a test can change the writer
// before and after the service has fetched it.
struct ScriptedBuilder : AssetWriterBuilding {
  std::shared_ptr<ScriptedWriter> writer = std::make_shared<ScriptedWriter>();
  std::shared_ptr<AssetWritable> assetWriter(const std::filesystem::path&) const override {
    return writer;
  }
};

TEST_F(VideoWriterServiceTest, PreparationFailuresNameTheirCause) {
  struct Case {
    const char* name;
    std::function<void(ScriptedWriter&, Folder&)> script;
    std::string message;
  };
  const Case cases[] = {
      {"NoFolder", [](ScriptedWriter&, Folder& f) { f.directory.reset(); },
       "Unable to prepare capture media directory to save video to, cannot prepare recording"},
      {"VideoRefused", [](ScriptedWriter& w, Folder&) { w.refuseVideo = true; },
       "Unable to add video writer input to video writer"},
      {"AudioRefused", [](ScriptedWriter& w, Folder&) { w.refuseAudio = true; },
       "Unable to add audio writer input to video writer"},
      {"StartFails", [](ScriptedWriter& w, Folder&) { w.failStart = true; },
       "Unable to start writing input to video writer, cannot prepare recording\nStatus: "
       "3\nError: \"disk full\""},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    // A new writer for each row, so one row's flags do not carry over into the next.
    auto builder = std::make_shared<ScriptedBuilder>();
    // The folder belongs to the fixture and is shared by the rows. The first row empties it, so
    // the value is put back at the end of the pass.
    auto saved = folder->directory;
    row.script(*builder->writer, *folder);
    auto service = makeService(true, builder);
    try {
      service->startRecording();
      ADD_FAILURE() << "no error";
    } catch (const VideoWriterFlowError& error) {
      // The "Status: 3" in the last row is the failed state, which the scripted writer reports
      // once its start was tried.
      EXPECT_EQ(error.message(), row.message);
      EXPECT_TRUE(error.metadata().empty());
    }
    folder->directory = saved;
    service->finishRecording();  // not recording: nothing happens
  }
}

TEST_F(VideoWriterServiceTest, FinishingAFailedWriterThrowsWithItsErrorMetadata) {
  auto builder = std::make_shared<ScriptedBuilder>();
  auto service = makeService(true, builder);
  service->startRecording();
  // Fails only after the start has succeeded, so the error arises in finishRecording and not in
  // the preparation.
  builder->writer->failed = true;
  try {
    service->finishRecording();
    ADD_FAILURE() << "no error";
  } catch (const VideoWriterFlowError& error) {
    EXPECT_EQ(error.message(), "Video writer failed");
    EXPECT_EQ(error.metadata().at("localizedDescription"), UntypedValue("disk full"));
    // Numbers come as text, and a cause that is absent comes as the text "nil" instead of a
    // missing key.
    EXPECT_EQ(error.metadata().at("code"), UntypedValue("4"));
    EXPECT_EQ(error.metadata().at("userInfoUnderlyingError"), UntypedValue("nil"));
  }
  // The delegate hears that recording stopped, but the failure reaches the caller as an exception
  // and not as a "fail" call.
  EXPECT_EQ(delegate->names(), std::vector<std::string>{"stop"});
}

// Loses its writer once told to.
struct ForgetfulManager : VideoWriterManager {
  // Shared, because the manager itself moves into the service: the test keeps this pointer and can
  // still switch it afterwards.
  std::shared_ptr<bool> forget = std::make_shared<bool>(false);
  // Only reading is cut off. The writer stored by the start stays in place, so the start works and
  // the finish finds none.
  std::shared_ptr<AssetWritable> videoWriter() const override { return *forget ? nullptr : writer; }
};

TEST_F(VideoWriterServiceTest, FinishingWithoutAWriterTellsTheDelegateFirst) {
  auto manager = std::make_unique<ForgetfulManager>();
  // Copied before the manager is moved away below; after that the unique_ptr is empty.
  const auto forget = manager->forget;
  // Built by hand, since makeService always supplies the ordinary manager.
  auto service = std::make_shared<VideoWriterService>(
      std::make_shared<ScriptedBuilder>(), audio, platform::DateFormatter("yyyy"), dates,
      FileManager::defaultManager(), folder, logger, true, std::make_unique<RecordingTracker>(),
      std::make_unique<SessionSourceTimeTracker>(), video, std::move(manager));
  service->setDelegate(delegate);
  service->startRecording();
  *forget = true;
  try {
    service->finishRecording();
    ADD_FAILURE() << "no error";
  } catch (const VideoWriterFlowError& error) {
    EXPECT_EQ(error.message(), "Video writer has not been created, cannot finish recording");
  }
  // "stop" was sent although the finish threw, so a listener does not go on believing that a
  // recording is running.
  EXPECT_EQ(delegate->names(), std::vector<std::string>{"stop"});
}

TEST(PlatformAssetWriterTest, ErrorMetadataNestsTheCauses) {
  using platform::MediaError;
  auto root = std::make_shared<const MediaError>(MediaError::posixDomain, 28, "No space left");
  // Only the cause is given; the three other details stay empty, as they do in the innermost
  // error, where they appear as "nil".
  auto middle = std::make_shared<const MediaError>(
      MediaError::codecDomain, -28, "write failed",
      MediaError::Details{std::nullopt, root, std::nullopt, std::nullopt});
  const MediaError top(
      MediaError::assetWriterDomain, MediaError::writingFailed, "not written",
      {"writing the file", middle, "free space", std::vector<std::string>{"Retry"}});
  const UntypedMap metadata = mediaErrorMetadata(top);
  EXPECT_EQ(metadata.at("domain"), UntypedValue("AssetWriterErrorDomain"));
  EXPECT_EQ(metadata.at("code"), UntypedValue("5"));
  // A reason that is present is put in quotation marks, which sets it apart from the bare nil of
  // an absent one. The options stay an array.
  EXPECT_EQ(metadata.at("localizedFailureReason"), UntypedValue("\"writing the file\""));
  EXPECT_EQ(metadata.at("localizedRecoverySuggestion"), UntypedValue("\"free space\""));
  EXPECT_EQ(metadata.at("localizedRecoveryOptions"), UntypedValue(UntypedArray{"Retry"}));
  // The get returns a pointer, null when the value is not a map, so each level is asserted before
  // it is used.
  const auto* second = metadata.at("userInfoUnderlyingError").get<UntypedMap>();
  ASSERT_NE(second, nullptr);
  const auto* third = second->at("userInfoUnderlyingError").get<UntypedMap>();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->at("code"), UntypedValue("28"));
  // The chain ends here: the innermost error has no cause, so the text "nil" stands where the
  // outer levels hold a map.
  EXPECT_EQ(third->at("userInfoUnderlyingError"), UntypedValue("nil"));
  EXPECT_EQ(third->at("localizedFailureReason"), UntypedValue("nil"));
}

TEST(AssetWriterInputBuilderTest, BitRatesComeOnlyFromTheirTwoValues) {
  EXPECT_EQ(AssetWriterInputBuilder::bitRate(4000000), AssetWriterInputBuilder::BitRate::low);
  EXPECT_EQ(AssetWriterInputBuilder::bitRate(5000000), AssetWriterInputBuilder::BitRate::high);
  // A value between the two is not rounded to the nearer one; it gives no bit rate, and the caller
  // has to handle the empty result.
  EXPECT_EQ(AssetWriterInputBuilder::bitRate(4500000), std::nullopt);
}

}  // namespace
}  // namespace core
