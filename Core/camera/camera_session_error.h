#pragma once
// Why a photo could not be taken.

#include <functional>
#include <string_view>

#include "Core/analytics/flow_state_reason.h"
#include "public-api/kit_error.h"

namespace core {

class CameraSessionError : public portica::KitError, public FlowStateEventRepresentable {
 public:
  enum class Code {
    noImageData,
    photoConnectionIsNotActive,
    photoConnectionNotAvailable,
    captureSessionNotRunning,
  };

  CameraSessionError(Code code) : code_(code) {}  // NOLINT: a case converts as it reads

  Code code() const { return code_; }
  // "CameraSessionError.noImageData"
  const char* what() const noexcept override;
  std::string_view typeName() const override { return "Core.CameraSessionError"; }
  // invalidImageData for noImageData, cameraException for the others.
  FlowStateReason::Error analyticsStateReason() const override;

  bool operator==(const CameraSessionError& other) const { return code_ == other.code_; }

 private:
  Code code_;
};

}  // namespace core

template <>
struct std::hash<core::CameraSessionError> {
  std::size_t operator()(const core::CameraSessionError& error) const noexcept {
    return std::hash<int>()(static_cast<int>(error.code()));
  }
};
