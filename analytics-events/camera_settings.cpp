/*
 * Stores four optional camera settings as given and writes them as one keyed record through
 * encodeRecord.
 */
#include "analytics-events/camera_settings.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

CameraSettings::CameraSettings(std::optional<Size> cameraSize, std::optional<double> zoom,
                               std::optional<std::int64_t> iso, std::optional<bool> torch)
    : cameraSize_(std::move(cameraSize)), zoom_(zoom), iso_(iso), torch_(torch) {}

void CameraSettings::encode(platform::Encoder& encoder) const {
  // The string is the output key and the pointer picks the member, so renaming a member leaves the
  // key as it was.
  detail::encodeRecord(encoder, *this, platform::field("cameraSize", &CameraSettings::cameraSize_),
                       platform::field("zoom", &CameraSettings::zoom_),
                       platform::field("iso", &CameraSettings::iso_),
                       platform::field("torch", &CameraSettings::torch_));
}

}  // namespace eventline
