#pragma once
// The demo's camera: a camera session over the synthetic camera, fed a
// frame every `interval` from a thread of its own while the object lives
// (the synthetic device streams nothing by itself).

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Core/camera/camera_session.h"
#include "platform/media/synthetic_capture_device.h"

namespace demo {

class SyntheticCamera {
 public:
  explicit SyntheticCamera(std::chrono::milliseconds interval = std::chrono::milliseconds(66));
  ~SyntheticCamera();
  SyntheticCamera(const SyntheticCamera&) = delete;
  SyntheticCamera& operator=(const SyntheticCamera&) = delete;

  const std::shared_ptr<core::CameraSession>& session() const { return session_; }
  const std::shared_ptr<platform::SyntheticCaptureDevice>& device() const { return camera_; }
  // Frames that reached the session so far (only while the preview shows).
  int framesDelivered() const { return *delivered_; }

 private:
  std::shared_ptr<platform::SyntheticCaptureDevice> camera_;
  std::shared_ptr<platform::SyntheticCaptureSession> captureSession_;
  std::shared_ptr<core::CameraSession> session_;
  std::shared_ptr<std::atomic<int>> delivered_ = std::make_shared<std::atomic<int>>(0);
  std::jthread feeder_;
};

}  // namespace demo
