#pragma once
// One way a capture device can deliver media: for cameras a picture size in
// a pixel format with the frame rates it allows and the photo sizes it can
// give; for microphones a sample rate and channel count.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/capture_media_type.h"
#include "platform/media/four_char_code.h"
#include "platform/media/media_time.h"
#include "platform/media/sample_buffer.h"

namespace platform {

struct VideoDimensions {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const VideoDimensions&) const = default;
};

struct FrameRateRange {
  double minFrameRate = 0;
  double maxFrameRate = 0;
  // The frame durations of the two rates: the shortest belongs to the
  // highest rate.
  MediaTime minFrameDuration;
  MediaTime maxFrameDuration;

  // From two durations; the rates follow from them.
  static FrameRateRange between(MediaTime minFrameDuration, MediaTime maxFrameDuration);
  bool operator==(const FrameRateRange&) const = default;
};

struct CaptureDeviceFormat {
  CaptureMediaType mediaType = CaptureMediaType::video;
  // The pixel format the device itself delivers ('420f', 'YUYV', 'MJPG', ...);
  // video outputs always hand on BGRA pictures.
  FourCharCode mediaSubtype = 0;
  VideoDimensions dimensions;
  // Binned formats combine neighbouring sensor pixels: less detail.
  bool isVideoBinned = false;
  std::vector<FrameRateRange> videoSupportedFrameRateRanges;
  std::vector<VideoDimensions> supportedMaxPhotoDimensions;
  // Zooming past this factor enlarges pixels rather than cropping the sensor.
  double videoZoomFactorUpscaleThreshold = 1.0;
  double videoMaxZoomFactor = 1.0;
  // Microphone formats.
  AudioFormat audioFormat;

  // "1920x1440 '420f' 1-30 fps" or "44100 Hz 1 ch".
  std::string description() const;
  bool operator==(const CaptureDeviceFormat&) const = default;
};

}  // namespace platform
