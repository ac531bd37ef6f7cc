/*
 * Gathers what is known about a capture into one record and writes it under seven keys. The
 * constructor takes its arguments by value and keeps them; encode then lists the members, several
 * of which are records with an encode of their own.
 */
#include "analytics-events/capture_info.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// The parameters are copies owned by the constructor, so moving from them leaves the caller's
// objects alone. For the warnings this hands over the nodes of the set instead of copying them.
CaptureInfo::CaptureInfo(CaptureMethodUsed captureMethodUsed,
                         std::optional<CaptureOptions> captureOptions,
                         std::optional<CameraCapabilities> cameraCapabilities,
                         std::optional<CameraSettings> cameraSettings,
                         std::optional<std::set<CaptureWarnings>> captureWarnings,
                         std::optional<bool> hasFallback,
                         std::optional<FallbackReason> fallbackReason)
    : captureMethodUsed_(captureMethodUsed),
      captureOptions_(std::move(captureOptions)),
      cameraCapabilities_(std::move(cameraCapabilities)),
      cameraSettings_(std::move(cameraSettings)),
      captureWarnings_(std::move(captureWarnings)),
      hasFallback_(hasFallback),
      fallbackReason_(fallbackReason) {}

void CaptureInfo::encode(platform::Encoder& encoder) const {
  // Pointers to private members can be formed here because encode is itself a member; the helper
  // then needs no friendship. Absence is not tested here: the optionals are passed on as they are.
  detail::encodeRecord(encoder, *this,
                       platform::field("captureMethodUsed", &CaptureInfo::captureMethodUsed_),
                       platform::field("captureOptions", &CaptureInfo::captureOptions_),
                       platform::field("cameraCapabilities", &CaptureInfo::cameraCapabilities_),
                       platform::field("cameraSettings", &CaptureInfo::cameraSettings_),
                       platform::field("captureWarnings", &CaptureInfo::captureWarnings_),
                       platform::field("hasFallback", &CaptureInfo::hasFallback_),
                       platform::field("fallbackReason", &CaptureInfo::fallbackReason_));
}

}  // namespace eventline
