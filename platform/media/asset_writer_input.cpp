#include "platform/media/asset_writer_input.h"

#include "platform/media/asset_writer_state.h"

namespace platform {

AssetWriterInput::AssetWriterInput(VideoOutputSettings settings) : video_(settings) {}

AssetWriterInput::AssetWriterInput(AudioOutputSettings settings) : audio_(settings) {}

AssetWriterInput::~AssetWriterInput() = default;

AssetMediaType AssetWriterInput::mediaType() const {
  return video_ ? AssetMediaType::video : AssetMediaType::audio;
}

AssetWriterInput::Link AssetWriterInput::link() const {
  std::lock_guard lock(mutex_);
  return link_;
}

bool AssetWriterInput::isReadyForMoreMediaData() const {
  const auto [writer, track] = link();
  return writer && writer->isReady(track);
}

bool AssetWriterInput::append(const SampleBuffer& sample) {
  const auto [writer, track] = link();
  return writer && writer->append(track, sample);
}

void AssetWriterInput::markAsFinished() {
  const auto [writer, track] = link();
  if (writer) writer->markAsFinished(track);
}

}  // namespace platform
