#pragma once
// The shared state of an asset writer and its inputs, and the encoder
// thread that empties the inputs' queue. Inputs keep the state of the
// writer they belong to; the thread keeps it while it runs. The public face
// is AssetWriter and AssetWriterInput.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/media/asset_writer_settings.h"
#include "platform/media/media_error.h"
#include "platform/media/sample_buffer.h"

namespace platform {

enum class AssetWriterStatus { unknown = 0, writing = 1, completed = 2, failed = 3, cancelled = 4 };

class Mp4Recorder;

struct AssetWriterState : std::enable_shared_from_this<AssetWriterState> {
  struct Track {
    CaptureMediaType mediaType = CaptureMediaType::video;
    std::optional<VideoOutputSettings> video;
    std::optional<AudioOutputSettings> audio;
    AffineTransform transform;
    int capacity = 0;
    int queued = 0;
    bool finished = false;
    std::optional<MediaTime> last;
  };

  explicit AssetWriterState(std::filesystem::path path);
  ~AssetWriterState();

  AssetWriterStatus status() const;
  std::shared_ptr<const MediaError> error() const;
  bool writing() const;
  int addTrack(Track track);
  bool hasTrack(CaptureMediaType mediaType) const;

  bool startWriting();
  void startSession(MediaTime sourceTime);
  void finishWriting(std::function<void()> completionHandler);
  void cancelWriting();
  // The writer is going away: cancels unless finishing, then waits for the
  // encoder thread.
  void abandon();

  bool isReady(int track) const;
  bool append(int track, const std::shared_ptr<const SampleBuffer>& sample);
  void markAsFinished(int track);

 private:
  struct Item {
    int track;
    std::shared_ptr<const SampleBuffer> sample;
  };

  bool readyLocked(int track) const;
  void run();
  // On the encoder thread: fails the writer with the error.
  void failWith(std::shared_ptr<const MediaError> failure);
  void joinThread();

  const std::filesystem::path path_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  AssetWriterStatus status_ = AssetWriterStatus::unknown;
  bool starting_ = false;
  std::shared_ptr<const MediaError> error_;
  std::vector<Track> tracks_;
  std::optional<MediaTime> sessionStart_;
  std::deque<Item> queue_;
  bool finishRequested_ = false;
  bool cancelRequested_ = false;
  std::function<void()> completion_;
  std::unique_ptr<Mp4Recorder> recorder_;  // the encoder thread's while it runs
  std::thread thread_;
};

}  // namespace platform
