#pragma once
// What capture outputs deliver: one buffer of video (a BGRA image) or audio
// (interleaved 16-bit PCM), stamped with its presentation time as a
// rational number of seconds. Buffers are shared, never copied: a sample
// buffer holds its pixels or samples through a shared pointer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A time as value / timescale seconds; a timescale of 0 or less is invalid.
struct MediaTime {
  std::int64_t value = 0;
  std::int32_t timescale = 0;

  bool isValid() const { return timescale > 0; }
  double seconds() const { return isValid() ? double(value) / timescale : 0.0; }
};

// Compares two valid times exactly, whatever their timescales.
int compare(MediaTime a, MediaTime b);

// A BGRA image, rows of bytesPerRow bytes, top row first.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::size_t bytesPerRow = 0;
  std::vector<std::uint8_t> bytes;
};

// Interleaved signed 16-bit samples: frameCount() frames of channels each.
struct AudioBuffer {
  int sampleRate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;

  std::size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
};

struct SampleBuffer {
  MediaTime presentationTimeStamp;
  // Video buffers carry an image buffer (a buffer may lack one), audio
  // buffers their samples.
  std::shared_ptr<const PixelBuffer> imageBuffer;
  std::shared_ptr<const AudioBuffer> audioBuffer;
};

// Why a buffer cannot be written as video (wantVideo) or audio: no image
// or no samples, or sizes no capture gives (empty, above 8192 pixels a side,
// rows shorter than the width, fewer bytes than the rows need; more than 8
// channels, rates outside 1 Hz to 192 kHz). Nothing when it can.
std::optional<std::string> sampleBufferProblem(const SampleBuffer& buffer, bool wantVideo);

}  // namespace platform
