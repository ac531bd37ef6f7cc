#pragma once
// A camera driven through V4L2 (libv4l2): its YUYV and Motion JPEG formats
// with their sizes and frame intervals, its focus, exposure, white-balance
// and zoom controls, and memory-mapped streaming on a thread of its own
// that turns each frame into BGRA. Frames carry the driver's monotonic
// timestamps in nanoseconds.

#include <memory>
#include <optional>
#include <string>

#include "platform/media/capture_device.h"

namespace platform {

class V4L2Camera final : public CaptureDevice {
 public:
  // Reads the device node's capabilities; nothing when it is no streaming
  // video capture device with a format we convert.
  static std::shared_ptr<V4L2Camera> open(const std::string& path);
  ~V4L2Camera() override;

  const std::string& path() const;

 protected:
  void willLockForConfiguration() override;
  void settingsDidChange(const CaptureDeviceSettings& settings) override;
  void prepareInput() override;
  void startStreaming(std::shared_ptr<CaptureStreamSink> sink) override;
  void stopStreaming() override;

 private:
  struct Impl;
  V4L2Camera(Description description, std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
