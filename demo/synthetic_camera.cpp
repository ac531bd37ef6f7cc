/*
 * Wires a core camera session to a synthetic capture device and drives that device from a
 * background thread. The constructor builds the session first and starts the feeder last; the
 * feeder adds the count each emit returns to a shared atomic. Destruction runs the other way: the
 * thread ends before the session stops.
 */
#include "demo/synthetic_camera.h"

#include <condition_variable>
#include <mutex>

#include "Core/analytics/logging.h"
#include "Core/camera/audio_session_configurable.h"
#include "Core/camera/capture_device_builders.h"
#include "Core/camera/device_capturable.h"
#include "Core/camera/session_capturable.h"
#include "Core/camera/session_capturable_manager.h"
#include "platform/media/audio_session.h"

namespace demo {

namespace {

// The demo keeps the camera's log to itself.
class QuietLogger final : public core::Logging {
 public:
  void log(Level, std::exception_ptr, core::LogMessageProducer, core::UntypedMap,
           core::SourceLocation) const override {}
};

}  // namespace

SyntheticCamera::SyntheticCamera(std::chrono::milliseconds interval)
    : camera_(platform::SyntheticCaptureDevice::camera()),
      captureSession_(platform::SyntheticCaptureSession::make()) {
  core::CameraSettings settings;
  settings.format = core::CameraSettings::Format::vga640x480;
  auto videoOutput = platform::CaptureVideoDataOutput::make();
  // The session wraps the same `camera_` the feeder emits on, which is how frames reach it. It
  // gets no audio device.
  session_ = core::CameraSession::make({
      .audioCaptureDevice = nullptr,
      .audioDataOutput =
          std::make_shared<core::PlatformAudioDataOutput>(platform::CaptureAudioDataOutput::make()),
      .audioSession =
          std::make_shared<core::PlatformAudioSession>(platform::AudioSession::sharedInstance()),
      .captureDeviceInputBuilder = std::make_shared<core::CaptureDeviceInputBuilder>(),
      .logger = std::make_shared<QuietLogger>(),
      .sessionCaptureManager = std::make_shared<core::SessionCapturableManager>(
          std::make_shared<core::PlatformCaptureSession>(captureSession_)),
      .settings = settings,
      .videoCaptureDevice = std::make_shared<core::PlatformCaptureDevice>(camera_),
      .videoDataOutput = std::make_shared<core::PlatformVideoDataOutput>(videoOutput),
  });
  // Captures shared pointers rather than `this`, so the thread touches no member.
  feeder_ =
      std::jthread([camera = camera_, delivered = delivered_, interval](std::stop_token stopToken) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        for (;;) {
          // The predicate is always false, so only the interval or a stop request ends the wait. A
          // stop wakes it at once, even with an interval of an hour.
          wake.wait_for(lock, stopToken, interval, [] { return false; });
          if (stopToken.stop_requested()) return;
          // Frames reach the session only while it runs (the preview is on screen).
          *delivered += camera->emitVideoFrames(1);
        }
      });
}

SyntheticCamera::~SyntheticCamera() {
  // Left to the member's own destructor, the join would come after `stop()`, with frames still
  // being emitted meanwhile.
  feeder_.request_stop();
  if (feeder_.joinable()) feeder_.join();
  session_->stop();
}

}  // namespace demo
