/*
 * Builds video and audio buffers through two factories: each fills a fresh object and returns it
 * as a pointer to const, so consumers share it read-only.
 */
#include "platform/media/sample_buffer.h"

#include <stdexcept>

namespace platform {

std::shared_ptr<const SampleBuffer> SampleBuffer::video(std::shared_ptr<const PixelBuffer> image,
                                                        MediaTime presentationTimeStamp,
                                                        MediaTime duration) {
  auto buffer = std::shared_ptr<SampleBuffer>(new SampleBuffer());
  buffer->mediaType_ = CaptureMediaType::video;
  buffer->image_ = std::move(image);
  buffer->presentationTimeStamp_ = presentationTimeStamp;
  buffer->duration_ = duration;
  return buffer;
}

std::shared_ptr<const SampleBuffer> SampleBuffer::audio(AudioFormat format,
                                                        std::vector<std::int16_t> samples,
                                                        MediaTime presentationTimeStamp) {
  // Checked left to right, so a channel count of zero is refused before it can divide. Three
  // samples in stereo throw; an empty run passes.
  if (format.sampleRate <= 0 || format.channelCount <= 0 ||
      samples.size() % static_cast<std::size_t>(format.channelCount) != 0) {
    throw std::invalid_argument("SampleBuffer: audio samples do not fit their format");
  }
  auto buffer = std::shared_ptr<SampleBuffer>(new SampleBuffer());
  buffer->mediaType_ = CaptureMediaType::audio;
  buffer->audioFormat_ = format;
  buffer->samples_ = std::move(samples);
  buffer->presentationTimeStamp_ = presentationTimeStamp;
  // Needs the format and samples set above: 2048 stereo samples at 44100 Hz give 1024/44100 s.
  buffer->duration_ = MediaTime::make(buffer->numSamples(), format.sampleRate);
  return buffer;
}

std::int64_t SampleBuffer::numSamples() const {
  // No format means video, which counts as one sample.
  if (!audioFormat_) return 1;
  return static_cast<std::int64_t>(samples_.size()) / audioFormat_->channelCount;
}

}  // namespace platform
