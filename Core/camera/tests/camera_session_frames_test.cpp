/*
 * Follows video frames and audio samples from the synthetic devices through the session to the
 * processor given to videoCapture. FrameCollector is that processor in most tests: it stores what
 * arrives under a mutex, and the test waits for a count before comparing. The other tests cover a
 * replaced processor, a session with no processor, and outputs the capture session will not take.
 * Outputs join when a processor is set, not when the session starts.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "Core/camera/camera_session.h"
#include "Core/camera/tests/camera_test_support.h"

namespace core {
namespace {

using testing::CameraRig;
using testing::eventually;

class FrameCollector {
 public:
  std::function<void(const VideoFrame&)> processor() {
    return [this](const VideoFrame& frame) {
      std::lock_guard lock(mutex_);
      frames_.push_back(frame);
    };
  }
  // Returns a copy made under the lock, so a test can walk through it while further frames arrive.
  std::vector<VideoFrame> frames() {
    std::lock_guard lock(mutex_);
    return frames_;
  }
  bool waitForCount(std::size_t count) {
    // Passes on more frames than asked for too, so an exact count has to be checked afterwards.
    return eventually([&] { return frames().size() >= count; });
  }

 private:
  std::mutex mutex_;
  std::vector<VideoFrame> frames_;
};

TEST(CameraSessionFramesTest, FramesAndSamplesReachTheProcessorInDeliveryOrder) {
  CameraRig rig;
  rig.settings.recordAudio = true;
  rig.make();
  FrameCollector collector;
  rig.session->videoCapture(collector.processor());
  ASSERT_TRUE(rig.startAndWait());
  rig.camera->emitVideoFrames(2);
  // These 1500 samples arrive as two buffers, which makes two audio entries. With two frames
  // before, one after and one without a picture, six are expected.
  rig.microphone->emitAudioSamples(1500);
  rig.camera->emitVideoFrames(1);
  rig.camera->emitVideoFrameWithoutImage();
  ASSERT_TRUE(collector.waitForCount(6));

  const auto frames = collector.frames();
  std::vector<MediaType> kinds;
  for (const auto& frame : frames) kinds.push_back(frame.mediaType);
  using enum MediaType;
  EXPECT_EQ(kinds, (std::vector{video, video, audio, audio, video, video}));
  for (const std::size_t index : {0u, 1u, 4u}) {
    SCOPED_TRACE(index);
    ASSERT_TRUE(frames[index].ciImage);
    EXPECT_EQ(frames[index].ciImage->orientation(),
              platform::ImagePropertyOrientation::leftMirrored);
    EXPECT_EQ(static_cast<int>(frames[index].ciImage->orientation()), 5);
    // The picture wraps the sample's own buffer, so no pixels are copied on the way to the
    // processor.
    EXPECT_EQ(frames[index].ciImage->pixelBuffer(), frames[index].sampleBuffer->imageBuffer());
  }
  // Frames are numbered from 0 by the camera, so the third one is number 2 although it stands at
  // index 4 among the audio entries.
  EXPECT_EQ(platform::SyntheticCaptureDevice::frameNumber(*frames[4].ciImage->pixelBuffer()), 2u);
  // Turned a quarter: the 640x480 frame is seen 480 wide.
  EXPECT_EQ(frames[0].ciImage->extent().size, (platform::Size{480, 640}));
  EXPECT_FALSE(frames[2].ciImage) << "audio has no picture";
  EXPECT_FALSE(frames[5].ciImage) << "a frame without a picture has none";
  EXPECT_EQ(rig.audioSession->calls(),
            (std::vector<std::string>{"haptics", "category", "activate"}))
      << "a processor with sound allows system sounds while recording";
}

TEST(CameraSessionFramesTest, ASecondProcessorReplacesTheFirstAndAddsNoOutputs) {
  CameraRig rig;
  rig.make();
  FrameCollector first;
  FrameCollector second;
  rig.session->videoCapture(first.processor());
  rig.session->videoCapture(second.processor());
  EXPECT_EQ(rig.captureSession->outputs().size(), 1u);
  EXPECT_TRUE(rig.logger->records().empty());
  ASSERT_TRUE(rig.startAndWait());
  rig.camera->emitVideoFrames(1);
  // Once the second collector has the frame, an empty first one shows that it was replaced and not
  // merely joined.
  ASSERT_TRUE(second.waitForCount(1));
  EXPECT_TRUE(first.frames().empty());
}

TEST(CameraSessionFramesTest, WithoutAProcessorBuffersAreDropped) {
  CameraRig rig;
  rig.make();
  ASSERT_TRUE(rig.startAndWait());
  // The camera counts the frame as emitted even though the session has no output to pass it on.
  EXPECT_EQ(rig.camera->emitVideoFrames(1), 1);
  EXPECT_TRUE(rig.captureSession->outputs().empty());
}

// An output that is no platform object: the session manager refuses it.
template <class Interface>
class ForeignOutput final : public Interface {
 public:
  std::shared_ptr<platform::CaptureDataOutputSampleBufferDelegate> sampleBufferDelegate()
      const override {
    return delegate.lock();
  }
  void setSampleBufferDelegate(
      const std::shared_ptr<platform::CaptureDataOutputSampleBufferDelegate>& newDelegate,
      std::shared_ptr<platform::DispatchQueue>) override {
    delegate = newDelegate;
  }
  std::string description() const override { return "<ForeignOutput>"; }

  // Held weakly, so the output does not keep its delegate, the session, alive; the getter gives
  // null once that is gone.
  std::weak_ptr<platform::CaptureDataOutputSampleBufferDelegate> delegate;
};

TEST(CameraSessionFramesTest, OutputsTheSessionCannotAddAreLogged) {
  CameraRig rig;
  rig.settings.recordAudio = true;
  auto video = std::make_shared<ForeignOutput<VideoDataOutputCapturable>>();
  auto audio = std::make_shared<ForeignOutput<AudioDataOutputCapturable>>();
  rig.videoDataOutput = video;
  rig.audioDataOutput = audio;
  rig.make();
  rig.session->videoCapture([](const VideoFrame&) {});
  // Both messages are expected, video before audio: a refused video output does not stop the
  // attempt to add the audio one.
  EXPECT_EQ(rig.logger->messages(),
            (std::vector<std::string>{
                "Unable to add capture video data output to capture session: <ForeignOutput>",
                "Unable to add capture audio data output to capture session: <ForeignOutput>"}));
  EXPECT_NE(rig.logger->records()[0].function.find("addVideoOutput"), std::string::npos);
  EXPECT_NE(rig.logger->records()[1].function.find("addAudioOutput"), std::string::npos);
  EXPECT_EQ(video->sampleBufferDelegate(), rig.session) << "the delegate is set all the same";
  EXPECT_TRUE(rig.captureSession->outputs().empty());
}

}  // namespace
}  // namespace core
