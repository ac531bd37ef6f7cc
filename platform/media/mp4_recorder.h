#pragma once
// The encoding half of the asset writer: an MP4 file with at most one H.264
// track and one AAC track, fed with BGRA images and 16-bit PCM at times in
// microseconds from the start of the file. Not thread-safe: the writer's
// encoder thread alone drives it.
//
// The file is created anew; an existing file is refused, never overwritten.
// Every failure is a MediaError of the asset writer's domain.
//
// The encoding itself lives in a library of its own (platform_media_mp4),
// loaded at the first recording: the codec libraries it needs are large and
// slow to load, and a process that never records never loads them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "platform/media/asset_writer_settings.h"
#include "platform/media/pixel_buffer.h"
#include "platform/media/sample_buffer.h"

namespace platform {

class Mp4Recorder {
 public:
  struct Video {
    VideoOutputSettings settings;
    AffineTransform transform;
  };
  struct Configuration {
    std::filesystem::path path;
    std::optional<Video> video;
    std::optional<AudioOutputSettings> audio;
  };

  // Creates the file, opens the encoders and writes the file's header.
  explicit Mp4Recorder(const Configuration& configuration);
  // Closes the encoders and the file; without finish() the file is left
  // unfinished.
  ~Mp4Recorder();
  Mp4Recorder(const Mp4Recorder&) = delete;
  Mp4Recorder& operator=(const Mp4Recorder&) = delete;

  void appendVideo(const PixelBuffer& image, std::int64_t microseconds);
  void appendAudio(const AudioFormat& format, std::span<const std::int16_t> samples,
                   std::int64_t microseconds);
  // Drains the encoders, writes the index and closes the file.
  void finish();

  // What the encoding library makes (platform/media/internal/mp4_encoding.h).
  class Encoder;

 private:
  std::unique_ptr<Encoder> impl_;
};

}  // namespace platform
