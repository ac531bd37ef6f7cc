#pragma once
// Feeds a capture device into a session.

#include <memory>
#include <string>

#include "platform/media/capture_device.h"

namespace platform {

class CaptureDeviceInput {
 public:
  // Throws a CaptureError when the device cannot give an input (no access to
  // it, or it is gone).
  static std::shared_ptr<CaptureDeviceInput> make(std::shared_ptr<CaptureDevice> device);

  const std::shared_ptr<CaptureDevice>& device() const { return device_; }
  // "<CaptureDeviceInput: <device description>>", for messages.
  std::string description() const;

 private:
  explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device);
  std::shared_ptr<CaptureDevice> device_;
};

}  // namespace platform
