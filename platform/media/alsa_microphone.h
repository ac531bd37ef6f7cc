#pragma once
// A microphone read through ALSA: mono signed 16-bit samples at 44.1 kHz,
// in buffers of 1024 samples from a thread of its own, stamped on the
// monotonic clock in nanoseconds (the clock V4L2 stamps frames with).

#include <memory>
#include <string>

#include "platform/media/capture_device.h"

namespace platform {

class AlsaMicrophone final : public CaptureDevice {
 public:
  static constexpr int sampleRate = 44100;

  // Nothing when the ALSA device cannot record.
  static std::shared_ptr<AlsaMicrophone> open(const std::string& alsaName = "default");
  ~AlsaMicrophone() override;

 protected:
  void prepareInput() override;
  void startStreaming(std::shared_ptr<CaptureStreamSink> sink) override;
  void stopStreaming() override;

 private:
  struct Impl;
  AlsaMicrophone(Description description, std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
