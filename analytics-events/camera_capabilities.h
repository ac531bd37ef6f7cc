/*
 * Holds the type, size limits, zoom and ISO ranges and torch of a camera, and offers them to an
 * encoder. Values enter through the constructor and leave through encode; there are no setters or
 * getters. CaptureInfo keeps one of these as an optional.
 */
#pragma once
// What the camera of a capture offers.

#include <cstdint>
#include <optional>

#include "analytics-events/size.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Entries have no commas between them, so the macro passed as X must supply the separator. Enum
// and raw values both expand this list, which keeps them in step.
#define EVENTLINE_CAMERA_TYPE_CASES(X) \
  X(embedded, "Embedded")              \
  X(webCam, "WebCam")

class CameraCapabilities {
 public:
  enum class CameraType { EVENTLINE_CAMERA_TYPE_CASES(PLATFORM_ENUM_CASE) };

  // Neighbours of one type can be swapped without a compile error, so mind the order: max, min,
  // then step.
  CameraCapabilities(std::optional<CameraType> cameraType, std::optional<Size> cameraSizeMax,
                     std::optional<Size> cameraSizeMin, std::optional<double> zoomMax,
                     std::optional<double> zoomMin, std::optional<double> zoomStep,
                     std::optional<std::int64_t> isoMax, std::optional<std::int64_t> isoMin,
                     std::optional<std::int64_t> isoStep, std::optional<bool> hasTorch);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<CameraType> cameraType_;
  std::optional<Size> cameraSizeMax_;
  std::optional<Size> cameraSizeMin_;
  std::optional<double> zoomMax_;
  std::optional<double> zoomMin_;
  std::optional<double> zoomStep_;
  std::optional<std::int64_t> isoMax_;
  std::optional<std::int64_t> isoMin_;
  std::optional<std::int64_t> isoStep_;
  std::optional<bool> hasTorch_;
};

PLATFORM_RAW_VALUES(CameraCapabilities::CameraType, EVENTLINE_CAMERA_TYPE_CASES)

}  // namespace eventline
