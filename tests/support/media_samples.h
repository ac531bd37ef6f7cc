#pragma once
// Sample buffers for recording tests: BGRA frames whose pixels carry their
// number over a noisy texture (so an encoder has real work), and 16-bit PCM
// of a sine tone.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/media/mp4_recorder.h"
#include "platform/media/sample_buffer.h"

namespace kit::testing {

inline std::shared_ptr<platform::PixelBuffer> noisyImage(int width, int height, int number) {
  auto image = std::make_shared<platform::PixelBuffer>(width, height);
  std::uint32_t noise = 2463534242u + number;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* pixel = image->row(y);
    for (int x = 0; x < width; ++x, pixel += 4) {
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      pixel[0] = std::uint8_t(number);
      pixel[1] = std::uint8_t(noise);
      pixel[2] = std::uint8_t(noise >> 8);
      pixel[3] = 255;
    }
  }
  return image;
}

// Two seconds of 160 x 90 H.264 noise, written to `path`: a small clip that
// a player loads and plays.
inline void writeNoisyClip(const std::filesystem::path& path) {
  platform::Mp4Recorder::Configuration configuration;
  configuration.path = path;
  configuration.video =
      platform::Mp4Recorder::Video{{platform::VideoCodec::h264,
                                    160,
                                    90,
                                    {400000, 25.0, platform::H264ProfileLevel::baselineAutoLevel}},
                                   {}};
  platform::Mp4Recorder recorder(configuration);
  for (int i = 0; i < 50; ++i) recorder.appendVideo(*noisyImage(160, 90, i), i * 40000);
  recorder.finish();
}

inline std::shared_ptr<const platform::SampleBuffer> videoSample(int width, int height, int number,
                                                                 platform::MediaTime time) {
  return platform::SampleBuffer::video(noisyImage(width, height, number), time);
}

// frames samples of a 440 Hz tone at 44.1 kHz, mono, starting at sample first.
inline std::shared_ptr<const platform::SampleBuffer> toneSample(std::int64_t first, int frames,
                                                                platform::MediaTime time) {
  std::vector<std::int16_t> samples(frames);
  for (int i = 0; i < frames; ++i) {
    samples[i] = std::int16_t(8000 * std::sin(2 * M_PI * 440 * double(first + i) / 44100));
  }
  return platform::SampleBuffer::audio({44100, 1}, std::move(samples), time);
}

}  // namespace kit::testing
