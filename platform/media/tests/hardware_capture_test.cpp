// Real cameras and microphones: these run only where the machine has them
// and report themselves skipped elsewhere.

#include <gtest/gtest.h>

#include "platform/media/alsa_microphone_source.h"
#include "platform/media/capture_session.h"
#include "platform/media/tests/capture_test_support.h"
#include "platform/media/v4l2_camera_source.h"

namespace platform {
namespace {

// Runs the device in a session until the delegate has a few buffers.
std::vector<std::shared_ptr<const SampleBuffer>> record(
    const std::shared_ptr<CaptureDevice>& device,
    const std::shared_ptr<CaptureDataOutput>& output) {
  // The delegate is attached before the session starts, so that the first buffers already have a
  // receiver.
  auto session = CaptureSession::make();
  session->setSessionPreset(SessionPreset::inputPriority);
  session->addInput(CaptureDeviceInput::make(device));
  auto delegate = std::make_shared<testing::CollectingDelegate>();
  auto queue = std::make_shared<SerialQueue>("test.hardware");
  output->setSampleBufferDelegate(delegate, queue);
  session->addOutput(output);
  session->startRunning();
  // Gives up after kPatience. The answer is kept rather than checked here, so that the session is
  // stopped whether or not buffers came.
  const bool arrived = delegate->waitForCount(3);
  session->stopRunning();
  EXPECT_TRUE(arrived) << device->description() << " delivered nothing";
  // A copy taken under the delegate's lock. It may hold more than three buffers, or none after a
  // timeout: the expectation above does not end the function, so callers check for emptiness
  // before using front() or back().
  return delegate->received();
}

TEST(HardwareCaptureTest, AV4L2CameraStreamsBGRAFramesOfItsFormat) {
  const auto cameras = V4L2CameraSource().devices();
  if (cameras.empty()) GTEST_SKIP() << "no V4L2 camera on this machine";
  const auto& camera = cameras.front();
  // Read before the session runs: the frames must match the format the camera had then.
  const auto format = camera->activeFormat();
  const auto frames = record(camera, CaptureVideoDataOutput::make());
  ASSERT_FALSE(frames.empty());
  const auto& picture = frames.back()->imageBuffer();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), format.dimensions.width);
  EXPECT_EQ(picture->height(), format.dimensions.height);
  // Strictly less, so it needs two different frames; record() waits for three.
  EXPECT_LT(frames.front()->presentationTimeStamp(), frames.back()->presentationTimeStamp());
}

TEST(HardwareCaptureTest, AnALSAMicrophoneRecordsMono44kHz) {
  const auto microphones = AlsaMicrophoneSource().devices();
  if (microphones.empty()) GTEST_SKIP() << "no ALSA capture device on this machine";
  const auto buffers = record(microphones.front(), CaptureAudioDataOutput::make());
  ASSERT_FALSE(buffers.empty());
  // One channel at 44100 samples a second, judged by the first buffer.
  EXPECT_EQ(buffers.front()->audioFormat(), (AudioFormat{44100, 1}));
}

}  // namespace
}  // namespace platform
