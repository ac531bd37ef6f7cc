#pragma once
// Between Mp4Recorder and the library that encodes (platform_media_mp4),
// which the recorder loads at its first use: the library's one entry point
// makes an encoder for a configuration, or throws the MediaError that
// stopped it.

#include <cstdint>
#include <span>

#include "platform/media/mp4_recorder.h"

namespace platform {

class Mp4Recorder::Encoder {
 public:
  virtual ~Encoder() = default;
  virtual void appendVideo(const PixelBuffer& image, std::int64_t microseconds) = 0;
  virtual void appendAudio(const AudioFormat& format, std::span<const std::int16_t> samples,
                           std::int64_t microseconds) = 0;
  virtual void finish() = 0;
};

// The entry point's name and type; the caller owns the encoder.
inline constexpr const char* mp4EncoderEntryPoint = "platform_media_make_mp4_encoder";
using MakeMp4Encoder = Mp4Recorder::Encoder* (*)(const Mp4Recorder::Configuration& configuration);

}  // namespace platform
