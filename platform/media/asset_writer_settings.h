#pragma once
// What an asset writer input writes: its kind of media, the encoder
// settings, and for video the transform a player applies when it shows the
// track (stored in the file as its display matrix).

#include <cmath>
#include <cstdint>

#include "platform/media/capture_media_type.h"

namespace platform {

// x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // A turn by the angle, clockwise on a screen whose y axis points down.
  static AffineTransform rotation(double radians) {
    return {std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
  }
  bool operator==(const AffineTransform&) const = default;
};

enum class VideoCodec { h264 };
enum class H264ProfileLevel { baselineAutoLevel };

struct VideoCompressionSettings {
  std::int64_t averageBitRate = 0;  // bits per second
  double expectedSourceFrameRate = 0;
  H264ProfileLevel profileLevel = H264ProfileLevel::baselineAutoLevel;
  bool operator==(const VideoCompressionSettings&) const = default;
};

// Frames of another size are scaled to fit width x height, keeping their
// aspect; what they leave uncovered is black.
struct VideoOutputSettings {
  VideoCodec codec = VideoCodec::h264;
  int width = 0;
  int height = 0;
  VideoCompressionSettings compression;
  bool operator==(const VideoOutputSettings&) const = default;
};

enum class AudioFormatID { mpeg4AAC };

struct AudioOutputSettings {
  AudioFormatID formatID = AudioFormatID::mpeg4AAC;
  int numberOfChannels = 0;
  int sampleRate = 0;
  bool operator==(const AudioOutputSettings&) const = default;
};

}  // namespace platform
