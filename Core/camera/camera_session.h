#pragma once
// The camera of native capture modules: one capture session with its video
// and audio devices, inputs and data outputs, the photo output, two serial
// queues (configuration, start and stop on one; sample buffers and the frame
// processor on the other), the torch, the focus and exposure lock, the
// preview layer, and the callbacks for a microphone taken by other audio and
// for interruptions. Set-up failures are logged at level error, never thrown.
//
//   auto session = CameraSession::make(...);   // configured when it returns
//   session->videoCapture([](const VideoFrame& frame) { ... });
//   auto photos = session->photoCapture();
//   session->start();
//   PhotoFrame photo = photos->takePhoto();    // blocks; call off the main thread

#include <memory>
#include <mutex>
#include <optional>

#include "Core/analytics/logging.h"
#include "Core/camera/audio_session_configurable.h"
#include "Core/camera/camera_session_callbacks.h"
#include "Core/camera/camera_settings.h"
#include "Core/camera/capture_device_builders.h"
#include "Core/camera/device_capturable.h"
#include "Core/camera/session_capturable_manager.h"
#include "Core/foundation/atomic_continuation.h"
#include "platform/dispatch/serial_queue.h"
#include "platform/media/capture_data_output.h"
#include "platform/media/capture_photo_output.h"
#include "platform/media/ui_image.h"
#include "platform/notifications/notification_center.h"

namespace core {

class CameraSession final : public CameraSessionCallbacks,
                            public platform::CaptureDataOutputSampleBufferDelegate,
                            public platform::CapturePhotoCaptureDelegate,
                            public std::enable_shared_from_this<CameraSession> {
 public:
  struct Dependencies {
    std::shared_ptr<DeviceCapturable> audioCaptureDevice;
    std::shared_ptr<AudioDataOutputCapturable> audioDataOutput;
    std::shared_ptr<AudioSessionConfigurable> audioSession;
    std::shared_ptr<CaptureDeviceInputBuilding> captureDeviceInputBuilder;
    std::shared_ptr<Logging> logger;
    std::shared_ptr<SessionCapturableManaging> sessionCaptureManager;
    CameraSettings settings;
    std::shared_ptr<DeviceCapturable> videoCaptureDevice;
    std::shared_ptr<VideoDataOutputCapturable> videoDataOutput;
  };

  // Configures the capture session on the session queue before it returns.
  static std::shared_ptr<CameraSession> make(Dependencies dependencies);
  ~CameraSession() override;
  CameraSession(const CameraSession&) = delete;
  CameraSession& operator=(const CameraSession&) = delete;

  const CameraSettings& settings() const { return settings_; }

  // The last character of the video device's identifier, read once.
  std::optional<char> cameraId() override;
  void setCameraId(std::optional<char> cameraId);

  std::shared_ptr<platform::Layer> createPreviewLayer() override;
  void lockCaptureDeviceSettings(platform::Point focusingOn, double lockingExposureAfterDelay,
                                 std::function<void()> completion) override;
  void unlockCaptureDeviceSettings() override;
  std::shared_ptr<PhotoCaptureProtocol> photoCapture() override;
  void videoCapture(std::function<void(const VideoFrame&)> frameProcessor) override;
  PhotoFrame takePhoto(std::stop_token stopToken = {}) override;
  void setTorchEnabled(bool enabled) override;
  void retryAudioSetup() override;
  void start() override;
  void stop() override;

  // The capture session's interruption notification: reasons 2 and 3 (audio
  // or video device in use by another client) call onAudioInterruption.
  void sessionWasInterrupted(const platform::Notification& notification);

  // Sample buffers of both data outputs, on the frame-processing queue.
  void captureOutput(const platform::CaptureOutput& output,
                     const std::shared_ptr<const platform::SampleBuffer>& sampleBuffer,
                     const platform::CaptureConnection& connection) override;
  // The photo output's answers.
  void photoOutputWillCapturePhoto(const platform::CapturePhotoOutput& output,
                                   const platform::CaptureResolvedPhotoSettings& settings) override;
  void photoOutputDidFinishProcessingPhoto(const platform::CapturePhotoOutput& output,
                                           const platform::CapturePhoto& photo,
                                           std::exception_ptr error) override;

 private:
  explicit CameraSession(Dependencies dependencies);

  std::shared_ptr<SessionCapturable> captureSession() const;
  // Runs the work on the session queue between begin and commit of the
  // capture session's configuration; the caller waits.
  void runConfigurationBlock(const std::function<void()>& work);
  void setUp();
  void configureDevice();
  void addCameraInput();
  void setUpCaptureSessionPreset(const std::shared_ptr<DeviceInputCapturable>& input);
  void setUpCaptureSessionActiveFormat(const platform::CaptureDeviceFormat& format,
                                       const std::shared_ptr<DeviceInputCapturable>& input);
  void addAudioInput();
  void addVideoOutput();
  void addAudioOutput();
  void startRunningWhenStopped();
  void observeInterruptions();
  void stopObservingInterruptions();

  // Photos.
  std::shared_ptr<platform::CapturePhotoOutput> photoCaptureOutput();
  std::optional<platform::VideoDimensions> resolvedMaxPhotoDimensions();
  platform::CapturePhotoSettings photoSettings();
  void addPhotoCaptureOutput();
  void setPhotoSettings();

  const std::shared_ptr<DeviceCapturable> audioCaptureDevice_;
  const std::shared_ptr<AudioDataOutputCapturable> audioDataOutput_;
  const std::shared_ptr<AudioSessionConfigurable> audioSession_;
  const std::shared_ptr<CaptureDeviceInputBuilding> captureDeviceInputBuilder_;
  const std::shared_ptr<Logging> logger_;
  const std::shared_ptr<SessionCapturableManaging> sessionCaptureManager_;
  const CameraSettings settings_;
  const std::shared_ptr<DeviceCapturable> videoCaptureDevice_;
  const std::shared_ptr<VideoDataOutputCapturable> videoDataOutput_;
  const std::shared_ptr<platform::SerialQueue> sessionQueue_;
  const std::shared_ptr<platform::SerialQueue> frameProcessingQueue_;
  AtomicContinuation<platform::UIImage> imageContinuation_;

  // The processor and cached values; copied out before use.
  mutable std::mutex mutex_;
  std::optional<std::optional<char>> cameraId_;
  std::function<void(const VideoFrame&)> videoFrameProcessor_;
  std::optional<platform::NotificationCenter::ObserverToken> interruptionObserver_;
  std::once_flag photoOutputOnce_;
  std::shared_ptr<platform::CapturePhotoOutput> photoCaptureOutput_;
  std::once_flag photoDimensionsOnce_;
  std::optional<platform::VideoDimensions> resolvedMaxPhotoDimensions_;
};

}  // namespace core
