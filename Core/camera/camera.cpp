/*
 * Gathers the capture devices, the outputs and the audio session from their builders and hands
 * them to CameraSession::make, which completes the set-up before the constructor returns.
 */
#include "Core/camera/camera.h"

#include "Core/camera/audio_session_configurable.h"
#include "Core/camera/camera_session.h"
#include "Core/camera/capture_device_builders.h"
#include "Core/camera/session_capturable_manager.h"

namespace core {

Camera::Camera(std::shared_ptr<Logging> logger, CameraSettings settings) {
  auto audioCaptureDevice = CaptureDeviceBuilder::audio();
  auto audioDataOutput = CaptureDeviceOutputBuilder::audioDataOutput();
  auto audioSession = AudioSessionBuilder::audioSession();
  auto captureSession = CaptureDeviceBuilder::captureSession();
  // Position and focus distance are read here because settings is moved into the dependencies
  // below.
  auto videoCaptureDevice =
      CaptureDeviceBuilder::video(settings.position, settings.maximumFocusDistance);
  auto videoDataOutput = CaptureDeviceOutputBuilder::videoDataOutput();
  // The session comes from make() since its set-up may need weak_from_this(), which works only
  // once a shared_ptr owns the object.
  session_ = CameraSession::make({
      .audioCaptureDevice = std::move(audioCaptureDevice),
      .audioDataOutput = std::move(audioDataOutput),
      .audioSession = std::move(audioSession),
      .captureDeviceInputBuilder = std::make_shared<CaptureDeviceInputBuilder>(),
      .logger = std::move(logger),
      .sessionCaptureManager =
          std::make_shared<SessionCapturableManager>(std::move(captureSession)),
      .settings = std::move(settings),
      .videoCaptureDevice = std::move(videoCaptureDevice),
      .videoDataOutput = std::move(videoDataOutput),
  });
}

}  // namespace core
