#pragma once
// Sample buffers for recording tests: BGRA frames whose pixels carry their
// number over a noisy texture (so an encoder has real work), and 16-bit PCM
// of a sine tone.

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/media/sample_buffer.h"

namespace kit::testing {

inline platform::SampleBuffer videoSample(int width, int height, int number,
                                          platform::MediaTime time) {
  auto image = std::make_shared<platform::PixelBuffer>();
  image->width = width;
  image->height = height;
  image->bytesPerRow = std::size_t(width) * 4;
  image->bytes.resize(image->bytesPerRow * height);
  std::uint32_t noise = 2463534242u + number;
  for (std::size_t i = 0; i < image->bytes.size(); i += 4) {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    image->bytes[i] = std::uint8_t(number);
    image->bytes[i + 1] = std::uint8_t(noise);
    image->bytes[i + 2] = std::uint8_t(noise >> 8);
    image->bytes[i + 3] = 255;
  }
  return {time, std::move(image), nullptr};
}

// frames samples of a 440 Hz tone at 44.1 kHz, mono, starting at sample first.
inline platform::SampleBuffer toneSample(std::int64_t first, int frames,
                                         platform::MediaTime time) {
  auto audio = std::make_shared<platform::AudioBuffer>();
  audio->sampleRate = 44100;
  audio->channels = 1;
  audio->samples.resize(frames);
  for (int i = 0; i < frames; ++i) {
    audio->samples[i] =
        std::int16_t(8000 * std::sin(2 * M_PI * 440 * double(first + i) / audio->sampleRate));
  }
  return {time, nullptr, std::move(audio)};
}

}  // namespace kit::testing
