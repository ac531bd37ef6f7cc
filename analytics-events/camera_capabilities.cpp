/*
 * Collects what is known of a camera, any part of which may be absent, and hands it to the encoder
 * under fixed keys.
 */
#include "analytics-events/camera_capabilities.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// Each range comes as maximum before minimum, so a zoom from 1 to 5 is passed as 5, then 1.
// Swapped bounds compile and are stored as given, since nothing here compares them.
CameraCapabilities::CameraCapabilities(
    std::optional<CameraType> cameraType, std::optional<Size> cameraSizeMax,
    std::optional<Size> cameraSizeMin, std::optional<double> zoomMax, std::optional<double> zoomMin,
    std::optional<double> zoomStep, std::optional<std::int64_t> isoMax,
    std::optional<std::int64_t> isoMin, std::optional<std::int64_t> isoStep,
    std::optional<bool> hasTorch)
    : cameraType_(cameraType),
      cameraSizeMax_(std::move(cameraSizeMax)),
      cameraSizeMin_(std::move(cameraSizeMin)),
      zoomMax_(zoomMax),
      zoomMin_(zoomMin),
      zoomStep_(zoomStep),
      isoMax_(isoMax),
      isoMin_(isoMin),
      isoStep_(isoStep),
      hasTorch_(hasTorch) {}

// Self only shortens the member pointers. Each key is a separate string, so renaming a member does
// not rename its key.
void CameraCapabilities::encode(platform::Encoder& encoder) const {
  using Self = CameraCapabilities;
  detail::encodeRecord(
      encoder, *this, platform::field("cameraType", &Self::cameraType_),
      platform::field("cameraSizeMax", &Self::cameraSizeMax_),
      platform::field("cameraSizeMin", &Self::cameraSizeMin_),
      platform::field("zoomMax", &Self::zoomMax_), platform::field("zoomMin", &Self::zoomMin_),
      platform::field("zoomStep", &Self::zoomStep_), platform::field("isoMax", &Self::isoMax_),
      platform::field("isoMin", &Self::isoMin_), platform::field("isoStep", &Self::isoStep_),
      platform::field("hasTorch", &Self::hasTorch_));
}

}  // namespace eventline
