/*
 * Carries size, zoom, ISO and torch from the constructor to encode, with no other way to read
 * them.
 */
#pragma once
// The camera settings in use during a capture.

#include <cstdint>
#include <optional>

#include "analytics-events/size.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

class CameraSettings {
 public:
  CameraSettings(std::optional<Size> cameraSize, std::optional<double> zoom,
                 std::optional<std::int64_t> iso, std::optional<bool> torch);

  void encode(platform::Encoder& encoder) const;

 private:
  // An empty optional stays distinct from a zoom or iso of 0 and from a torch that is false.
  std::optional<Size> cameraSize_;
  std::optional<double> zoom_;
  std::optional<std::int64_t> iso_;
  std::optional<bool> torch_;
};

}  // namespace eventline
