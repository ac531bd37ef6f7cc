#pragma once
// The one-call entry into the camera: builds the platform's devices, outputs
// and capture session for the settings and wires them into a camera
// session. Modules build it; nothing inside the kit does.

#include <memory>

#include "Core/analytics/logging.h"
#include "Core/camera/camera_session_protocol.h"
#include "Core/camera/camera_settings.h"

namespace core {

class CameraProtocol {
 public:
  virtual ~CameraProtocol() = default;
  virtual std::shared_ptr<CameraSessionProtocol> session() const = 0;
};

class Camera final : public CameraProtocol {
 public:
  // Blocks until the session's set-up has run on its queue. A missing camera
  // or microphone leaves that device out; the session logs what fails.
  Camera(std::shared_ptr<Logging> logger, CameraSettings settings);

  std::shared_ptr<CameraSessionProtocol> session() const override { return session_; }

 private:
  std::shared_ptr<CameraSessionProtocol> session_;
};

}  // namespace core
