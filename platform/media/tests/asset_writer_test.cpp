/*
 * Drives a writer and its inputs through their life, from creation to finishing, cancelling or
 * being dropped, and checks what is accepted at each stage. The fixture owns the output path, one
 * video input and one audio input. A full run calls startWriting, startSession, append and finish
 * in that order, and other tests break off or leave out a step. Results are read from return
 * values and status, and in some tests from the written file.
 */
#include "platform/media/asset_writer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/media_probe.h"
#include "tests/support/media_samples.h"
#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"

namespace platform {
namespace {

// 600 units make a second, so at(600) is 1 s and a step of 24 is 0.04 s.
MediaTime at(std::int64_t value) {
  return MediaTime::make(value, 600);
}

VideoOutputSettings videoSettings() {
  return {VideoCodec::h264, 640, 360, {4000000, 25.0, H264ProfileLevel::baselineAutoLevel}};
}

// Appends once the input has room: the queue empties as the encoder goes.
bool appendWhenReady(AssetWriterInput& input, const std::shared_ptr<const SampleBuffer>& sample) {
  // On a timeout the sample is still appended, so a stuck input shows up in the returned result
  // instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!input.isReadyForMoreMediaData() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return input.append(sample);
}

// The promise serves whether the handler runs at once or on another thread. A failed ASSERT_EQ
// leaves this helper only, so the calling test still runs on after it.
void finish(AssetWriter& writer) {
  std::promise<void> done;
  writer.finishWriting([&] { done.set_value(); });
  ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
}

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The fixture shares ownership of the inputs, so tests can question them after the writer is
// cancelled or gone. directory comes before output, which is built from its path.
class AssetWriterTest : public ::testing::Test {
 protected:
  std::shared_ptr<AssetWriter> writerWithVideo() {
    auto writer = std::make_shared<AssetWriter>(output, AssetFileType::mpeg4);
    writer->add(video);
    return writer;
  }

  kit::testing::TemporaryDirectory directory;
  std::filesystem::path output = directory.path() / "out.mp4";
  std::shared_ptr<AssetWriterInput> video = std::make_shared<AssetWriterInput>(videoSettings());
  std::shared_ptr<AssetWriterInput> audio =
      std::make_shared<AssetWriterInput>(AudioOutputSettings{AudioFormatID::mpeg4AAC, 1, 44100});
};

TEST_F(AssetWriterTest, RefusesAnExistingFileAtCreationAndLeavesItAlone) {
  std::ofstream(output) << "keep me";
  try {
    AssetWriter writer(output, AssetFileType::mpeg4);
    FAIL() << "an existing file was accepted";
  } catch (const MediaError& error) {
    EXPECT_EQ(error.domain(), MediaError::assetWriterDomain);
    EXPECT_EQ(error.code(), MediaError::fileAlreadyExists);
  }
  EXPECT_EQ(contents(output), "keep me");
}

TEST_F(AssetWriterTest, RefusesAFileThatAppearsBeforeWritingStarts) {
  // The path is free when the writer is made and taken before startWriting(), so this failure
  // comes as false and a status, not as an exception.
  auto writer = writerWithVideo();
  std::ofstream(output) << "keep me";
  EXPECT_FALSE(writer->startWriting());
  EXPECT_EQ(writer->status(), AssetWriterStatus::failed);
  ASSERT_NE(writer->error(), nullptr);
  EXPECT_EQ(writer->error()->code(), MediaError::fileAlreadyExists);
  ASSERT_NE(writer->error()->underlyingError(), nullptr);
  EXPECT_EQ(writer->error()->underlyingError()->domain(), MediaError::posixDomain);
  EXPECT_EQ(contents(output), "keep me");
}

TEST_F(AssetWriterTest, AnInputBelongsToOneWritingWriterAtATime) {
  auto first = writerWithVideo();
  AssetWriter second(directory.path() / "second.mp4", AssetFileType::mpeg4);
  // video is already in first, yet second may take it: what blocks it is a writer that has
  // started, and cancelling lifts that.
  EXPECT_TRUE(second.canAdd(*video));
  ASSERT_TRUE(first->startWriting());
  EXPECT_FALSE(second.canAdd(*video));
  EXPECT_FALSE(first->canAdd(*audio)) << "inputs are added before writing starts";
  first->cancelWriting();
  EXPECT_TRUE(second.canAdd(*video));
}

struct RefusedSample {
  std::string name;
  bool toVideo;
  std::shared_ptr<const SampleBuffer> sample;
};

// After a good frame at 1 s; the session starts at 1 s.
std::vector<RefusedSample> refusedSamples() {
  // at(700) lies after both the session start and the good frame, so those rows are refused for
  // the reason they name, not for their time.
  const auto argb = std::make_shared<PixelBuffer>(64, 36, kPixelFormat32ARGB);
  const auto huge = std::make_shared<PixelBuffer>(8200, 2);
  // Sixteen values in sixteen channels make one whole sample per channel, so SampleBuffer::audio()
  // accepts them and the refusal is left to the input.
  const auto surround = SampleBuffer::audio({44100, 16}, std::vector<std::int16_t>(16), at(700));
  // at(600) repeats the good frame's time, at(599) is one unit earlier, and at(500) is before the
  // session.
  return {
      {"NoImageBuffer", true, SampleBuffer::video(nullptr, at(700))},
      {"ArgbImage", true, SampleBuffer::video(argb, at(700))},
      {"ImageWiderThanAnyCamera", true, SampleBuffer::video(huge, at(700))},
      {"AudioToTheVideoInput", true, kit::testing::toneSample(0, 1024, at(700))},
      {"RepeatedTime", true, kit::testing::videoSample(64, 36, 9, at(600))},
      {"BackwardTime", true, kit::testing::videoSample(64, 36, 9, at(599))},
      {"InvalidTime", true, kit::testing::videoSample(64, 36, 9, MediaTime::invalid())},
      {"BeforeTheSession", false, kit::testing::toneSample(0, 1024, at(500))},
      {"SixteenChannels", false, surround},
      {"VideoToTheAudioInput", false, kit::testing::videoSample(64, 36, 9, at(700))},
      {"NoBufferAtAll", false, nullptr},
  };
}

class RefusedSampleTest : public AssetWriterTest,
                          public ::testing::WithParamInterface<RefusedSample> {};

TEST_P(RefusedSampleTest, IsRefusedWithoutFailingTheFile) {
  auto writer = writerWithVideo();
  writer->add(audio);
  ASSERT_TRUE(writer->startWriting());
  writer->startSession(at(600));
  ASSERT_TRUE(appendWhenReady(*video, kit::testing::videoSample(64, 36, 1, at(600))));
  AssetWriterInput& input = GetParam().toVideo ? *video : *audio;
  EXPECT_FALSE(appendWhenReady(input, GetParam().sample));
  EXPECT_EQ(writer->status(), AssetWriterStatus::writing);
  // Earlier than the at(700) of several refused rows: it gets in only if a refused video sample
  // does not count as the last time seen.
  ASSERT_TRUE(appendWhenReady(*video, kit::testing::videoSample(64, 36, 2, at(624))));
  finish(*writer);
  EXPECT_EQ(writer->status(), AssetWriterStatus::completed);
  const auto probed = kit::testing::probeMedia(output);
  ASSERT_TRUE(probed.video);
  // The two good frames alone; a refused one left no packet.
  EXPECT_EQ(probed.video->packets, 2);
}

INSTANTIATE_TEST_SUITE_P(Samples, RefusedSampleTest, ::testing::ValuesIn(refusedSamples()),
                         kit::testing::RowName());

TEST_F(AssetWriterTest, NothingIsTakenOutsideAWritingSession) {
  auto writer = writerWithVideo();
  const auto frame = kit::testing::videoSample(64, 36, 1, at(600));
  EXPECT_FALSE(video->isReadyForMoreMediaData()) << "before writing";
  ASSERT_TRUE(writer->startWriting());
  // Readiness follows startWriting() alone, while append also needs startSession().
  EXPECT_TRUE(video->isReadyForMoreMediaData());
  EXPECT_FALSE(video->append(frame)) << "before the session";
  writer->startSession(at(600));
  EXPECT_TRUE(video->append(frame));
  finish(*writer);
  EXPECT_FALSE(video->isReadyForMoreMediaData()) << "after finishing";
  EXPECT_FALSE(video->append(kit::testing::videoSample(64, 36, 2, at(624))));
}

TEST_F(AssetWriterTest, AFrameOfAnotherAspectKeepsItWithBlackBars) {
  auto writer = writerWithVideo();
  ASSERT_TRUE(writer->startWriting());
  writer->startSession(at(0));
  // 4:3, all white: 480 x 360 of picture between two bars of 80.
  auto white = std::make_shared<PixelBuffer>(640, 480);
  // Whole rows are filled, including any padding, since bytesPerRow may exceed 640 * 4.
  std::fill_n(white->baseAddress(), white->bytesPerRow() * 480, 255);
  ASSERT_TRUE(video->append(SampleBuffer::video(white, at(0))));
  finish(*writer);
  const auto picture = kit::testing::firstPicture(output);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 640);
  ASSERT_EQ(picture->height, 360);
  // The picture scales by 360/480 to 480 wide and covers columns 80 to 559. The probes sit well
  // inside bars and picture, and the limits of 40 and 200 leave room for lossy coding.
  for (int y : {0, 180, 359}) {
    EXPECT_LT(picture->at(10, y), 40) << "left bar, row " << y;
    EXPECT_LT(picture->at(629, y), 40) << "right bar, row " << y;
    EXPECT_GT(picture->at(100, y), 200) << "picture's left edge, row " << y;
    EXPECT_GT(picture->at(539, y), 200) << "picture's right edge, row " << y;
  }
}

TEST_F(AssetWriterTest, CancellingClosesTheFileAndDropsWhatIsQueued) {
  auto writer = writerWithVideo();
  ASSERT_TRUE(writer->startWriting());
  writer->startSession(at(0));
  for (int i = 0; i < 3; ++i) {
    video->append(kit::testing::videoSample(1280, 720, i, at(i * 24)));
  }
  writer->cancelWriting();
  EXPECT_EQ(writer->status(), AssetWriterStatus::cancelled);
  EXPECT_FALSE(video->isReadyForMoreMediaData());
  EXPECT_TRUE(std::filesystem::exists(output)) << "the caller removes the file";
  bool called = false;
  // called is read straight after, so the handler must have run inside finishWriting().
  writer->finishWriting([&] { called = true; });
  EXPECT_TRUE(called) << "a writer that is not writing completes at once";
}

TEST_F(AssetWriterTest, AWriterGoingAwayWhileWritingClosesEverything) {
  auto writer = writerWithVideo();
  ASSERT_TRUE(writer->startWriting());
  writer->startSession(at(0));
  video->append(kit::testing::videoSample(1280, 720, 0, at(0)));
  // Drops the test's reference in mid-session; the fixture still owns video and can ask it.
  writer.reset();
  EXPECT_FALSE(video->isReadyForMoreMediaData());
}

TEST_F(AssetWriterTest, FinishingWithoutSamplesCompletesAnEmptyFile) {
  auto writer = writerWithVideo();
  writer->add(audio);
  // No startSession() follows: finishing must work without one.
  ASSERT_TRUE(writer->startWriting());
  finish(*writer);
  EXPECT_EQ(writer->status(), AssetWriterStatus::completed);
  EXPECT_TRUE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace platform
