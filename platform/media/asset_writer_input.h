#pragma once
// One track of an asset writer: video or audio with its encoder settings.
// Samples go through a short bounded queue to the writer's encoder thread;
// the input is ready for more while its share of that queue has room, so a
// caller that finds it not ready drops the sample instead of building a
// backlog.
//
// An input belongs to the writer it was last added to. It may be added to a
// new writer once the previous one is no longer writing.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/media/asset_writer_settings.h"
#include "platform/media/sample_buffer.h"

namespace platform {

struct AssetWriterState;

class AssetWriterInput {
 public:
  // Samples an input may hold in the queue before it reports not ready.
  static constexpr int videoQueueCapacity = 3;
  static constexpr int audioQueueCapacity = 16;

  explicit AssetWriterInput(VideoOutputSettings settings);
  explicit AssetWriterInput(AudioOutputSettings settings);
  ~AssetWriterInput();
  AssetWriterInput(const AssetWriterInput&) = delete;
  AssetWriterInput& operator=(const AssetWriterInput&) = delete;

  CaptureMediaType mediaType() const;
  const std::optional<VideoOutputSettings>& videoSettings() const { return video_; }
  const std::optional<AudioOutputSettings>& audioSettings() const { return audio_; }

  // Read when the input is added to a writer.
  bool expectsMediaDataInRealTime = false;
  AffineTransform transform;

  bool isReadyForMoreMediaData() const;
  // Queues the sample; false, with nothing written and the writer still
  // writing, when the input is not ready, when the writer is not writing or
  // has no session yet, when sampleBufferProblem finds one, or when the
  // sample's time is invalid, earlier than the session's start, or not
  // later than the last sample's.
  bool append(const std::shared_ptr<const SampleBuffer>& sample);
  // No more samples: later appends are refused.
  void markAsFinished();

 private:
  friend class AssetWriter;

  std::optional<VideoOutputSettings> video_;
  std::optional<AudioOutputSettings> audio_;
  using Link = std::pair<std::shared_ptr<AssetWriterState>, int>;
  Link link() const;

  // The writer it belongs to and its track there; changed by the writer
  // that adds it while samples may be arriving.
  mutable std::mutex mutex_;
  Link link_{nullptr, -1};
};

// Why an input of the media type cannot write the buffer: none, another
// kind of media, no image, an image other than BGRA or above 8192 pixels a
// side, more than 8 channels or a rate above 192 kHz. Nothing when it can.
std::optional<std::string> sampleBufferProblem(const SampleBuffer* sample,
                                               CaptureMediaType mediaType);

}  // namespace platform
