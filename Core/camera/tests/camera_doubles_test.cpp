#include <gtest/gtest.h>

#include "Core/camera/camera_session_stub.h"
#include "Core/camera/photo_capture_stub.h"
#include "Core/camera/simulator_camera.h"

namespace core {
namespace {

TEST(CameraSessionStubTest, KeepsWhatIsSetAndDoesNothingElse) {
  auto stub = std::make_shared<CameraSessionStub>();
  int conflicts = 0;
  stub->setOnMicrophoneConflict([&] { ++conflicts; });
  // Asserted rather than expected, because the next line calls the closure.
  ASSERT_TRUE(stub->onMicrophoneConflict());
  stub->onMicrophoneConflict()();
  EXPECT_EQ(conflicts, 1) << "the closure read back is the one set";
  stub->start();
  stub->retryAudioSetup();
  stub->setTorchEnabled(true);
  bool completed = false;
  // The completion closure is not called, so code that waits for it makes no progress with this
  // stub.
  stub->lockCaptureDeviceSettings({0.5, 0.5}, 0, [&] { completed = true; });
  EXPECT_FALSE(completed) << "kept as the doubles were written";
  // Still 1: none of the calls above reported a conflict of its own.
  EXPECT_EQ(conflicts, 1);
  EXPECT_FALSE(stub->convertOutputRectToLayerRect());
  EXPECT_EQ(stub->cameraId(), std::nullopt);
  EXPECT_NE(stub->createPreviewLayer(), nullptr);
  EXPECT_FALSE(stub->captureSession->isRunning());
  EXPECT_EQ(stub->settings.format, CameraSettings::Format::photo);
  EXPECT_TRUE(stub->settings.forcePhotoResize);
  EXPECT_TRUE(stub->settings.isContentAwareDistortionCorrectionEnabled);
}

// There are two ways to a photo and they differ: the stub's own takePhoto() gives a 0x0 image,
// while the object from photoCapture() gives one of 400x300.
TEST(CameraSessionStubTest, ItsOwnPhotoIsEmptyAndItsPhotoCaptureGivesThePlaceholder) {
  CameraSessionStub stub;
  const auto own = stub.takePhoto();
  EXPECT_EQ(own.uiImage.size(), (platform::Size{0, 0}));
  const auto placeholder = stub.photoCapture()->takePhoto();
  EXPECT_EQ(placeholder.uiImage.size(), (platform::Size{400, 300}));
  const auto& bitmap = placeholder.uiImage.cgImage();
  ASSERT_TRUE(bitmap);
  // Light grey: two thirds of white, opaque.
  const auto pixel = bitmap->row(0);
  // Alpha comes first in each pixel, then three equal colour bytes. Two thirds of 255 is 170, with
  // a tolerance of 1 for rounding.
  EXPECT_EQ(pixel[0], 255);
  EXPECT_NEAR(pixel[1], 170, 1);
  EXPECT_NEAR(pixel[2], 170, 1);
  EXPECT_NEAR(pixel[3], 170, 1);
}

TEST(SimulatorCameraTest, HandsOutTheSessionItWasGiven) {
  auto stub = std::make_shared<CameraSessionStub>();
  SimulatorCamera camera(stub);
  EXPECT_EQ(camera.session(), stub);
}

}  // namespace
}  // namespace core
