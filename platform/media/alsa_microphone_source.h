#pragma once
// The machine's default ALSA capture device, when it has one.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/alsa_microphone.h"
#include "platform/media/capture_device_discovery.h"

namespace platform {

class AlsaMicrophoneSource final : public CaptureDeviceSource {
 public:
  std::vector<std::shared_ptr<CaptureDevice>> devices() override;

 private:
  std::mutex mutex_;
  std::shared_ptr<AlsaMicrophone> microphone_;
};

}  // namespace platform
