#include "platform/media/sample_buffer.h"

extern "C" {
#include <libavutil/mathematics.h>
}

namespace platform {

int compare(MediaTime a, MediaTime b) {
  return av_compare_ts(a.value, AVRational{1, a.timescale}, b.value, AVRational{1, b.timescale});
}

std::optional<std::string> sampleBufferProblem(const SampleBuffer& buffer, bool wantVideo) {
  constexpr int maxSide = 8192;
  if (wantVideo) {
    const PixelBuffer* image = buffer.imageBuffer.get();
    if (!image) return "no image buffer";
    if (image->width <= 0 || image->height <= 0 || image->width > maxSide ||
        image->height > maxSide) {
      return "unexpected image size " + std::to_string(image->width) + "x" +
             std::to_string(image->height);
    }
    const std::size_t rowBytes = std::size_t(image->width) * 4;
    if (image->bytesPerRow < rowBytes ||
        image->bytes.size() < image->bytesPerRow * std::size_t(image->height - 1) + rowBytes) {
      return "image bytes do not cover its rows";
    }
    return std::nullopt;
  }
  const AudioBuffer* audio = buffer.audioBuffer.get();
  if (!audio) return "no audio samples";
  if (audio->channels <= 0 || audio->channels > 8 || audio->sampleRate <= 0 ||
      audio->sampleRate > 192000 || audio->samples.size() % std::size_t(audio->channels) != 0) {
    return "unexpected audio format: " + std::to_string(audio->channels) + " channels at " +
           std::to_string(audio->sampleRate) + " Hz";
  }
  return std::nullopt;
}

}  // namespace platform
