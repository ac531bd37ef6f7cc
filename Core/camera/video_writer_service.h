#pragma once
// Records the sample buffers of one capture into an MP4 file in the capture
// media folder. Its user prepares or starts a recording, hands it every
// sample, and finishes or cancels; the delegate hears how it ended.
//
//   auto service = std::make_shared<VideoWriterService>(...);   // always shared
//   service->setDelegate(delegate);
//   service->startRecording();
//   service->append(sample, MediaType::video);                   // per sample
//   service->finishRecording();     // didStopRecording, later didFinish...
//
// One writer is held at a time. Samples are checked on the caller's thread
// (recording, a writer that is writing, the input ready for more) and again
// on the service's serial queue, where they are written; a sample that
// cannot be taken is dropped, never buffered, and never fails the file.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "Core/analytics/logging.h"
#include "Core/camera/asset_writable.h"
#include "Core/camera/asset_writer_builder.h"
#include "Core/camera/file_path_helper.h"
#include "Core/camera/finish_writing_video_operation.h"
#include "Core/camera/media_type.h"
#include "Core/camera/recording_tracker.h"
#include "Core/camera/session_source_time_tracker.h"
#include "Core/camera/video_writer_manager.h"
#include "Core/camera/video_writer_service_delegate.h"
#include "Core/foundation/date_provider.h"
#include "Core/network/file_managing.h"
#include "platform/coding/date_formatter.h"
#include "platform/media/sample_buffer.h"
#include "platform/operation/operation_queue.h"

namespace core {

class VideoWriterServicing {
 public:
  virtual ~VideoWriterServicing() = default;
  // Held weakly.
  virtual std::shared_ptr<VideoWriterServiceDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<VideoWriterServiceDelegate> delegate) = 0;
  virtual std::optional<char> cameraId() const = 0;
  virtual void setCameraId(std::optional<char> cameraId) = 0;
  // Builds and starts a writer ahead of recording; does nothing by default.
  virtual void prepareRecording() {}
  virtual void startRecording() = 0;
  virtual void append(const std::shared_ptr<const platform::SampleBuffer>& sample,
                      MediaType mediaType) = 0;
  virtual void cancelRecording() = 0;
  virtual void finishRecording() = 0;
};

class VideoWriterService : public VideoWriterServicing,
                           public std::enable_shared_from_this<VideoWriterService> {
 public:
  VideoWriterService(std::shared_ptr<const AssetWriterBuilding> assetWriterBuilder,
                     std::shared_ptr<AssetInputWritable> audioWriterInput,
                     platform::DateFormatter dateFormatter,
                     std::shared_ptr<const DateProviding> dateProvider,
                     std::shared_ptr<const FileManaging> fileManager,
                     std::shared_ptr<const FilePathHelping> filePathHelper,
                     std::shared_ptr<const Logging> logger, bool recordAudio,
                     std::unique_ptr<RecordingTracking> recordingTracker,
                     std::unique_ptr<SessionSourceTimeTracking> sessionSourceTimeTracker,
                     std::shared_ptr<AssetInputWritable> videoWriterInput,
                     std::unique_ptr<VideoWriterManaging> videoWriterManager);

  std::shared_ptr<VideoWriterServiceDelegate> delegate() const override;
  void setDelegate(std::weak_ptr<VideoWriterServiceDelegate> delegate) override;
  std::optional<char> cameraId() const override;
  void setCameraId(std::optional<char> cameraId) override;

  // Throws VideoWriterFlowError, or the builder's error.
  void prepareRecording() override;
  // A second call while recording changes nothing.
  void startRecording() override;
  void append(const std::shared_ptr<const platform::SampleBuffer>& sample,
              MediaType mediaType) override;
  // Closes the writer (encoders and file), then removes its file.
  void cancelRecording() override;
  // Throws VideoWriterFlowError; otherwise the delegate hears the outcome
  // later, from the service's queue.
  void finishRecording() override;

 private:
  // What the caller's thread, the sample thread and the queue share: the
  // recording flag, the session's start and the writer slot change together
  // under one lock, with the times of the last samples written.
  struct Shared {
    std::unique_ptr<RecordingTracking> recordingTracker;
    std::unique_ptr<SessionSourceTimeTracking> sessionSourceTimeTracker;
    std::unique_ptr<VideoWriterManaging> videoWriterManager;
    std::map<MediaType, platform::MediaTime> lastSampleTimes;
    std::weak_ptr<VideoWriterServiceDelegate> delegate;
    std::optional<char> cameraId;
    std::shared_ptr<FinishWritingVideoOperation> finishWritingOperation;
  };

  platform::OperationQueue& assetProcessorQueue();
  void discardUnusableWriter(const std::shared_ptr<AssetWritable>& writer);
  // `place`: where append was called, which the records name.
  void appendOnQueue(const std::shared_ptr<const platform::SampleBuffer>& sample,
                     MediaType mediaType, const std::shared_ptr<AssetWritable>& queuedFor,
                     SourceLocation place);
  // Why the queue drops the sample before it reaches the writer, if it does.
  std::optional<std::string> badSample(const platform::SampleBuffer& sample, MediaType mediaType);
  // `place`: where finishRecording was called, which the records name.
  void finishWritingCompleted(const std::shared_ptr<AssetWritable>& writer, SourceLocation place);
  const std::shared_ptr<AssetInputWritable>& input(MediaType mediaType) const;

  const std::shared_ptr<const AssetWriterBuilding> assetWriterBuilder_;
  const std::shared_ptr<AssetInputWritable> audioWriterInput_;
  const platform::DateFormatter dateFormatter_;
  const std::shared_ptr<const DateProviding> dateProvider_;
  const std::shared_ptr<const FileManaging> fileManager_;
  const std::shared_ptr<const FilePathHelping> filePathHelper_;
  const std::shared_ptr<const Logging> logger_;
  const bool recordAudio_;
  const std::shared_ptr<AssetInputWritable> videoWriterInput_;

  // Serialises the control calls (prepare, start, finish, cancel); a start
  // prepares under it, so that the preparation's records name prepareRecording().
  std::recursive_mutex controlMutex_;
  mutable std::mutex mutex_;
  Shared shared_;
  std::once_flag queueOnce_;
  std::unique_ptr<platform::OperationQueue> assetProcessorQueue_;
};

}  // namespace core
