/*
 * Holds the settings of one video or audio track and passes samples on to the writer state it is
 * linked to. The calls that reach the writer first copy the link under the input's mutex, then use
 * the state without holding it. With no link the input is not ready, refuses samples and ignores
 * markAsFinished(). The sample check at the end is what the state runs before it queues a sample.
 */
#include "platform/media/asset_writer_input.h"

#include "platform/media/asset_writer_state.h"

namespace platform {

AssetWriterInput::AssetWriterInput(VideoOutputSettings settings) : video_(settings) {}

AssetWriterInput::AssetWriterInput(AudioOutputSettings settings) : audio_(settings) {}

AssetWriterInput::~AssetWriterInput() = default;

CaptureMediaType AssetWriterInput::mediaType() const {
  return video_ ? CaptureMediaType::video : CaptureMediaType::audio;
}

AssetWriterInput::Link AssetWriterInput::link() const {
  // The returned copy shares ownership, so the state stays alive for the caller even if the input
  // is added to another writer meanwhile.
  std::lock_guard lock(mutex_);
  return link_;
}

bool AssetWriterInput::isReadyForMoreMediaData() const {
  const auto [writer, track] = link();
  return writer && writer->isReady(track);
}

bool AssetWriterInput::append(const std::shared_ptr<const SampleBuffer>& sample) {
  const auto [writer, track] = link();
  return writer && writer->append(track, sample);
}

void AssetWriterInput::markAsFinished() {
  const auto [writer, track] = link();
  if (writer) writer->markAsFinished(track);
}

// The order matters: the null and media type checks come first because the later ones read fields
// of that kind of sample.
std::optional<std::string> sampleBufferProblem(const SampleBuffer* sample,
                                               CaptureMediaType mediaType) {
  constexpr int maxSide = 8192;
  if (!sample) return "no sample buffer";
  if (sample->mediaType() != mediaType) {
    return mediaType == CaptureMediaType::video ? "not a video sample" : "not an audio sample";
  }
  if (mediaType == CaptureMediaType::video) {
    const PixelBuffer* image = sample->imageBuffer().get();
    if (!image) return "no image buffer";
    if (image->pixelFormat() != kPixelFormat32BGRA) {
      return "unexpected pixel format " + fourCharCodeText(image->pixelFormat());
    }
    // The limit is inclusive and applies to either side: 8192x4320 passes, 8193x100 gives
    // "unexpected image size 8193x100".
    if (image->width() > maxSide || image->height() > maxSide) {
      return "unexpected image size " + std::to_string(image->width()) + "x" +
             std::to_string(image->height());
    }
    return std::nullopt;
  }
  const auto& format = sample->audioFormat();
  // The format is optional, so its absence is tested before its fields are read.
  if (!format || format->channelCount > 8 || format->sampleRate > 192000) {
    return "unexpected audio format";
  }
  return std::nullopt;
}

}  // namespace platform
