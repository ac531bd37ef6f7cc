#pragma once
// One delivered piece of media: a video frame (a BGRA pixel buffer) or a run
// of audio samples (signed 16-bit PCM, channels interleaved), stamped with
// the time it was captured. Immutable and shared between every consumer.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/media/capture_media_type.h"
#include "platform/media/media_time.h"
#include "platform/media/pixel_buffer.h"

namespace platform {

struct AudioFormat {
  int sampleRate = 44100;
  int channelCount = 1;
  bool operator==(const AudioFormat&) const = default;
};

class SampleBuffer {
 public:
  // The image may be absent: a video buffer without a picture is delivered
  // as it is, and its consumers must cope.
  static std::shared_ptr<const SampleBuffer> video(std::shared_ptr<const PixelBuffer> image,
                                                   MediaTime presentationTimeStamp,
                                                   MediaTime duration = MediaTime::invalid());
  // The sample count must be a multiple of the channel count (else
  // std::invalid_argument); the duration follows from count and rate.
  static std::shared_ptr<const SampleBuffer> audio(AudioFormat format,
                                                   std::vector<std::int16_t> samples,
                                                   MediaTime presentationTimeStamp);

  CaptureMediaType mediaType() const { return mediaType_; }
  MediaTime presentationTimeStamp() const { return presentationTimeStamp_; }
  MediaTime duration() const { return duration_; }

  const std::shared_ptr<const PixelBuffer>& imageBuffer() const { return image_; }

  // Audio only.
  const std::optional<AudioFormat>& audioFormat() const { return audioFormat_; }
  std::span<const std::int16_t> audioSamples() const { return samples_; }
  // Samples per channel for audio; 1 for video.
  std::int64_t numSamples() const;

 private:
  SampleBuffer() = default;

  CaptureMediaType mediaType_ = CaptureMediaType::video;
  MediaTime presentationTimeStamp_;
  MediaTime duration_;
  std::shared_ptr<const PixelBuffer> image_;
  std::optional<AudioFormat> audioFormat_;
  std::vector<std::int16_t> samples_;
};

}  // namespace platform
