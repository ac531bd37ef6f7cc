#pragma once
// The link a session makes between an input and an output that takes its
// media type.

#include <atomic>
#include <memory>

#include "platform/media/capture_device_input.h"
#include "platform/media/capture_media_type.h"

namespace platform {

class CaptureOutput;

class CaptureConnection {
 public:
  CaptureMediaType mediaType() const { return mediaType_; }
  const std::shared_ptr<CaptureDeviceInput>& input() const { return input_; }
  std::shared_ptr<CaptureOutput> output() const { return output_.lock(); }

  // Media flows only through enabled connections.
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled, and the input's device is still there.
  bool isActive() const;

 private:
  friend class CaptureSession;
  CaptureConnection(CaptureMediaType mediaType, std::shared_ptr<CaptureDeviceInput> input,
                    std::weak_ptr<CaptureOutput> output);

  CaptureMediaType mediaType_;
  std::shared_ptr<CaptureDeviceInput> input_;
  std::weak_ptr<CaptureOutput> output_;
  std::atomic<bool> enabled_{true};
};

}  // namespace platform
