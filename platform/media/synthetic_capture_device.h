#pragma once
// Capture devices of our own for tests and demos: a camera whose frames are
// BGRA pictures filled with their own number, and a microphone that records
// a 440 Hz tone at 44.1 kHz. Nothing streams by itself: the test emits
// frames and samples into the session that runs the device, so tests never
// wait on a clock. Failures are scripted: a refused lock or input, a device
// taken by another program, an interruption, a device that goes away.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/media/capture_device.h"
#include "platform/media/capture_session.h"

namespace platform {

class SyntheticCaptureDevice final : public CaptureDevice {
 public:
  static constexpr double toneFrequency = 440;
  static constexpr int audioSampleRate = 44100;

  struct CameraOptions {
    std::string uniqueID = "synthetic-camera:1";
    std::string localizedName = "Synthetic Camera";
    CaptureDevicePosition position = CaptureDevicePosition::unspecified;
    CaptureDeviceType deviceType = CaptureDeviceType::builtInWideAngleCamera;
    std::vector<CaptureDeviceFormat> formats = standardFormats();
    std::size_t activeFormatIndex = 0;
    CaptureDeviceCapabilities capabilities = fullCapabilities();
  };

  static std::shared_ptr<SyntheticCaptureDevice> camera(CameraOptions options);
  static std::shared_ptr<SyntheticCaptureDevice> camera();
  static std::shared_ptr<SyntheticCaptureDevice> microphone(
      std::string uniqueID = "synthetic-microphone:1");

  // A video format of 1 to 30 frames per second whose photos have its size.
  static CaptureDeviceFormat videoFormat(int width, int height,
                                         FourCharCode subtype = fourCharCode("420v"),
                                         bool binned = false);
  // 640x480, 1280x720 and 1920x1080 ('420v') and 1920x1440 ('420f').
  static std::vector<CaptureDeviceFormat> standardFormats();
  // A torch, locked and continuous focus, exposure and white balance, points
  // of interest, focus from 100 mm.
  static CaptureDeviceCapabilities fullCapabilities();

  // The number a frame's pixels carry, read from its first pixel.
  static std::uint32_t frameNumber(const PixelBuffer& picture);
  // The tone's value at a sample index.
  static std::int16_t toneSample(std::int64_t index);

  void setRefusesLock(bool refuses) {
    refusesLock_ = refuses;
    locksBeforeRefusing_ = -1;
  }
  // Grants this many more locks, then refuses every one.
  void refuseLocksAfter(int granted) { locksBeforeRefusing_ = granted; }
  void setRefusesInput(bool refuses) { refusesInput_ = refuses; }
  // Starting to stream then reports the device in use by another client.
  void setInUseByAnotherApplication(bool inUse) { inUse_ = inUse; }
  using CaptureDevice::setConnected;
  // Reports the interruption to the session the device streams into.
  void interrupt(CaptureSessionInterruptionReason reason);

  bool isStreaming() const;
  // Locks taken so far.
  int lockCount() const { return lockCount_; }

  // Sends the next frames (numbered on from 0, stamped at the active frame
  // duration) or a frame without a picture, or the next samples of the tone
  // (in buffers of up to 1024), into the streaming session. Each returns how
  // many went out: none while the device does not stream.
  int emitVideoFrames(int count);
  bool emitVideoFrameWithoutImage();
  std::int64_t emitAudioSamples(std::int64_t count);

 protected:
  void willLockForConfiguration() override;
  void prepareInput() override;
  void startStreaming(std::shared_ptr<CaptureStreamSink> sink) override;
  void stopStreaming() override;

 private:
  explicit SyntheticCaptureDevice(Description description);
  std::shared_ptr<CaptureStreamSink> streamingSink() const;
  MediaTime frameTime(std::int64_t number) const;

  std::atomic<bool> refusesLock_{false};
  std::atomic<int> locksBeforeRefusing_{-1};
  std::atomic<bool> refusesInput_{false};
  std::atomic<bool> inUse_{false};
  std::atomic<int> lockCount_{0};
  mutable std::mutex streamMutex_;
  std::shared_ptr<CaptureStreamSink> sink_;
  std::int64_t nextFrame_ = 0;
  std::int64_t nextSample_ = 0;
};

// A session whose presets and inputs can be refused, for the set-up paths a
// real session rarely takes.
class SyntheticCaptureSession final : public CaptureSession {
 public:
  static std::shared_ptr<SyntheticCaptureSession> make();

  void refusePreset(SessionPreset preset);
  void setRefusesInputs(bool refuses) { refusesInputs_ = refuses; }

  bool canSetSessionPreset(SessionPreset preset) const override;
  bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const override;

 private:
  SyntheticCaptureSession() = default;
  mutable std::mutex mutex_;
  std::set<SessionPreset> refusedPresets_;
  std::atomic<bool> refusesInputs_{false};
};

}  // namespace platform
