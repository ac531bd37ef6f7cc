#pragma once
// The camera session on synthetic devices: a rig that builds a session from
// a synthetic camera and microphone, a scripted audio session, and a logger
// that keeps its records.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Core/analytics/logging.h"
#include "Core/camera/camera_session.h"
#include "platform/media/synthetic_capture_device.h"

namespace core::testing {

// Generous: only a hang would reach it.
inline constexpr auto kCameraPatience = std::chrono::seconds(10);

// Polls until the condition holds (another thread makes it so) or the
// patience runs out.
inline bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kCameraPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class CameraLogRecorder final : public Logging {
 public:
  struct Record {
    Level level;
    std::string message;
    std::string function;
    bool hasError;
  };

  void log(Level level, std::exception_ptr error, LogMessageProducer message, UntypedMap,
           SourceLocation location) const override {
    std::lock_guard lock(mutex_);
    records_.push_back({level, message().value, location.function_name(), error != nullptr});
  }
  std::vector<Record> records() const {
    std::lock_guard lock(mutex_);
    return records_;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> texts;
    for (const auto& record : records()) texts.push_back(record.message);
    return texts;
  }
  std::vector<Record> records(Level level) const {
    std::vector<Record> kept;
    for (const auto& record : records()) {
      if (record.level == level) kept.push_back(record);
    }
    return kept;
  }
  std::vector<std::string> errorMessages() const {
    std::vector<std::string> texts;
    for (const auto& record : records(Level::error)) texts.push_back(record.message);
    return texts;
  }

 private:
  mutable std::mutex mutex_;
  mutable std::vector<Record> records_;
};

// What the audio session was asked, and what it answers.
class ScriptedAudioSession final : public AudioSessionConfigurable {
 public:
  bool isOtherAudioPlaying() const override { return otherAudioPlaying; }
  void setCategory(platform::AudioSession::Category, platform::AudioSession::Mode,
                   platform::AudioSession::CategoryOptions) override {
    note("category");
    if (failing) throw std::runtime_error("category refused");
  }
  void setActive(bool active, platform::AudioSession::SetActiveOptions) override {
    note(active ? "activate" : "deactivate");
    if (failing) throw std::runtime_error("activation refused");
  }
  void setAllowHapticsAndSystemSoundsDuringRecording(bool) override { note("haptics"); }

  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

  std::atomic<bool> otherAudioPlaying{false};
  std::atomic<bool> failing{false};

 private:
  void note(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
};

// A camera session over a synthetic camera and microphone in a synthetic
// capture session. Scripts go on the parts before make().
struct CameraRig {
  CameraSettings settings = [] {
    CameraSettings settings;
    settings.format = CameraSettings::Format::vga640x480;
    return settings;
  }();
  std::shared_ptr<platform::SyntheticCaptureDevice> camera =
      platform::SyntheticCaptureDevice::camera();
  std::shared_ptr<platform::SyntheticCaptureDevice> microphone =
      platform::SyntheticCaptureDevice::microphone();
  std::shared_ptr<platform::SyntheticCaptureSession> captureSession =
      platform::SyntheticCaptureSession::make();
  std::shared_ptr<platform::CaptureVideoDataOutput> videoOutput =
      platform::CaptureVideoDataOutput::make();
  // Outputs as the session sees them; tests may put doubles in their place.
  std::shared_ptr<VideoDataOutputCapturable> videoDataOutput =
      std::make_shared<PlatformVideoDataOutput>(videoOutput);
  std::shared_ptr<AudioDataOutputCapturable> audioDataOutput =
      std::make_shared<PlatformAudioDataOutput>(platform::CaptureAudioDataOutput::make());
  std::shared_ptr<ScriptedAudioSession> audioSession = std::make_shared<ScriptedAudioSession>();
  std::shared_ptr<CameraLogRecorder> logger = std::make_shared<CameraLogRecorder>();
  bool withCamera = true;
  bool withMicrophone = true;
  std::shared_ptr<CameraSession> session;

  CameraRig() {
    // Tests count every frame; none may be dropped for a busy processor.
    videoOutput->setAlwaysDiscardsLateVideoFrames(false);
  }

  CameraSession& make() {
    session = CameraSession::make({
        .audioCaptureDevice =
            withMicrophone ? std::make_shared<PlatformCaptureDevice>(microphone) : nullptr,
        .audioDataOutput = audioDataOutput,
        .audioSession = audioSession,
        .captureDeviceInputBuilder = std::make_shared<CaptureDeviceInputBuilder>(),
        .logger = logger,
        .sessionCaptureManager = std::make_shared<SessionCapturableManager>(
            std::make_shared<PlatformCaptureSession>(captureSession)),
        .settings = settings,
        .videoCaptureDevice =
            withCamera ? std::make_shared<PlatformCaptureDevice>(camera) : nullptr,
        .videoDataOutput = videoDataOutput,
    });
    return *session;
  }

  // start() runs the capture session on the session's queue: wait for it.
  bool startAndWait() {
    session->start();
    return eventually([&] { return captureSession->isRunning(); });
  }

  ~CameraRig() {
    if (session) session->stop();
    eventually([&] { return !captureSession->isRunning(); });
  }
};

}  // namespace core::testing
