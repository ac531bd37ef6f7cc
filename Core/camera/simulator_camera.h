#pragma once
// A camera that hands out the session it was given, such as a stub.

#include <memory>

#include "Core/camera/camera.h"

namespace core {

class SimulatorCamera final : public CameraProtocol {
 public:
  explicit SimulatorCamera(std::shared_ptr<CameraSessionProtocol> session)
      : session_(std::move(session)) {}

  std::shared_ptr<CameraSessionProtocol> session() const override { return session_; }
  void setSession(std::shared_ptr<CameraSessionProtocol> session) { session_ = std::move(session); }

 private:
  std::shared_ptr<CameraSessionProtocol> session_;
};

}  // namespace core
