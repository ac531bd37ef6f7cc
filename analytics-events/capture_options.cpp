/*
 * Pairs a capture format with a camera module and writes both as one keyed record.
 */
#include "analytics-events/capture_options.h"

#include "analytics-events/record_coding.h"

namespace eventline {

CaptureOptions::CaptureOptions(CaptureFormat captureFormat, CameraModuleUsed cameraModuleUsed)
    : captureFormat_(captureFormat), cameraModuleUsed_(cameraModuleUsed) {}

void CaptureOptions::encode(platform::Encoder& encoder) const {
  // Neither member is optional, so encodeRecord receives a value for both keys each time.
  detail::encodeRecord(encoder, *this,
                       platform::field("captureFormat", &CaptureOptions::captureFormat_),
                       platform::field("cameraModuleUsed", &CaptureOptions::cameraModuleUsed_));
}

}  // namespace eventline
