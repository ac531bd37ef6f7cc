/*
 * Gives callers a thin front over a shared AssetWriterState, which holds the status, the queue and
 * the encoder thread. Adding an input copies its settings into a track of that state and links the
 * input to it, so samples go from the input straight to the state without passing through the
 * writer. Inputs share ownership of the state, which can therefore outlive the writer; the
 * destructor abandons it so that no encoding goes on.
 */
#include "platform/media/asset_writer.h"

#include <utility>

#include "platform/coding/fatal_error.h"

namespace platform {

AssetWriter::AssetWriter(std::filesystem::path outputURL, AssetFileType)
    : outputURL_(std::move(outputURL)) {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling symbolic link also counts as an existing
  // file.
  if (std::filesystem::symlink_status(outputURL_, ignored).type() !=
      std::filesystem::file_type::not_found) {
    throw MediaError(MediaError::assetWriterDomain, MediaError::fileAlreadyExists,
                     "A file already exists at the output location",
                     {outputURL_.string(), nullptr, std::nullopt, std::nullopt});
  }
  state_ = std::make_shared<AssetWriterState>(outputURL_);
}

AssetWriter::~AssetWriter() {
  state_->abandon();
}

AssetWriterStatus AssetWriter::status() const {
  return state_->status();
}

std::shared_ptr<const MediaError> AssetWriter::error() const {
  return state_->error();
}

bool AssetWriter::canAdd(const AssetWriterInput& input) const {
  if (state_->status() != AssetWriterStatus::unknown || state_->hasTrack(input.mediaType())) {
    return false;
  }
  // Only a link to a writer that is writing blocks the input; one to a finished, failed or
  // unstarted writer is replaced by add().
  const auto [writer, track] = input.link();
  return !writer || !writer->writing();
}

void AssetWriter::add(const std::shared_ptr<AssetWriterInput>& input) {
  if (!input || !canAdd(*input)) fatalError("AssetWriter::add: the writer cannot take this input");
  // The track gets copies: changing input->transform after this has no effect on the file.
  AssetWriterState::Track track;
  track.mediaType = input->mediaType();
  track.video = input->videoSettings();
  track.audio = input->audioSettings();
  track.transform = input->transform;
  track.capacity = track.mediaType == CaptureMediaType::video
                       ? AssetWriterInput::videoQueueCapacity
                       : AssetWriterInput::audioQueueCapacity;
  const int index = state_->addTrack(std::move(track));
  // Linked last, once the track index is known. The lock keeps a concurrent append() from seeing a
  // new writer with an old index.
  std::lock_guard lock(input->mutex_);
  input->link_ = {state_, index};
}

bool AssetWriter::startWriting() {
  return state_->startWriting();
}

void AssetWriter::startSession(MediaTime sourceTime) {
  state_->startSession(sourceTime);
}

void AssetWriter::finishWriting(std::function<void()> completionHandler) {
  state_->finishWriting(std::move(completionHandler));
}

void AssetWriter::cancelWriting() {
  state_->cancelWriting();
}

}  // namespace platform
