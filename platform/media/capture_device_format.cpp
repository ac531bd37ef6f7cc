/*
 * Derives frame rates from frame durations and renders a format as one line of text: sample rate
 * and channels for audio; size, pixel format, first frame rate range and binning for video.
 */
#include "platform/media/capture_device_format.h"

#include <cstdio>

namespace platform {

// A rate is the inverse of a duration, so the bounds swap places: durations of 1/30 s and 1 s give
// 1 to 30 fps.
FrameRateRange FrameRateRange::between(MediaTime minFrameDuration, MediaTime maxFrameDuration) {
  return {1.0 / maxFrameDuration.seconds(), 1.0 / minFrameDuration.seconds(), minFrameDuration,
          maxFrameDuration};
}

std::string CaptureDeviceFormat::description() const {
  char text[128];
  if (mediaType == CaptureMediaType::audio) {
    std::snprintf(text, sizeof text, "%d Hz %d ch", audioFormat.sampleRate,
                  audioFormat.channelCount);
    return text;
  }
  std::snprintf(text, sizeof text, "%dx%d '%s'", dimensions.width, dimensions.height,
                fourCharCodeText(mediaSubtype).c_str());
  std::string result = text;
  if (!videoSupportedFrameRateRanges.empty()) {
    const auto& range = videoSupportedFrameRateRanges.front();
    std::snprintf(text, sizeof text, " %g-%g fps", range.minFrameRate, range.maxFrameRate);
    result += text;
  }
  if (isVideoBinned) result += " binned";
  return result;
}

}  // namespace platform
