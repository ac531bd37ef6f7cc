/*
 * Turns incoming sample buffers into one movie file through an asset writer. Preparing builds the
 * writer, puts it in the shared slot, adds the inputs and starts writing; starting then raises the
 * recording flag. A sample passes quick checks in append(), travels as a block on a serial queue
 * and is checked again in appendOnQueue(), where the first accepted one opens the writer's session
 * at its own time. Finishing lowers the flag and queues an operation whose completion tells the
 * delegate the outcome. Where both locks are needed, controlMutex_ is taken before mutex_, and
 * mutex_ is released before samples are written or the delegate is called.
 */
#include "Core/camera/video_writer_service.h"

#include <functional>
#include <string>
#include <utility>

#include "Core/camera/platform_asset_writer.h"
#include "Core/camera/video_writer_flow_error.h"
#include "Core/foundation/error_description.h"
#include "Core/foundation/kit_identity.h"
#include "platform/media/asset_writer_input.h"

namespace core {
namespace {

// One queued block.
class BlockOperation : public platform::Operation {
 public:
  explicit BlockOperation(std::function<void()> block) : block_(std::move(block)) {}
  // Moves the block out before running it, so its captures (service, sample, writer) are released
  // as soon as it returns, even if the operation object lives longer. It can therefore run only
  // once.
  void main() override { std::exchange(block_, nullptr)(); }

 private:
  std::function<void()> block_;
};

std::string boolText(bool value) {
  return value ? "true" : "false";
}

// Gives -1 when there is no writer, so log lines can be built without a null check.
std::string statusText(const std::shared_ptr<AssetWritable>& writer) {
  return std::to_string(writer ? statusNumber(writer->status()) : -1);
}

std::string secondsText(platform::MediaTime time) {
  return std::to_string(time.seconds());
}

// Unlike statusText(), needs a writer that is not null.
std::string errorText(const std::shared_ptr<AssetWritable>& writer) {
  const auto error = writer->error();
  return optionalText(error ? std::optional(errorDescription(error)) : std::nullopt);
}

bool isWriting(const std::shared_ptr<AssetWritable>& writer) {
  return writer && writer->status() == platform::AssetWriterStatus::writing;
}

}  // namespace

VideoWriterService::VideoWriterService(
    std::shared_ptr<const AssetWriterBuilding> assetWriterBuilder,
    std::shared_ptr<AssetInputWritable> audioWriterInput, platform::DateFormatter dateFormatter,
    std::shared_ptr<const DateProviding> dateProvider,
    std::shared_ptr<const FileManaging> fileManager,
    std::shared_ptr<const FilePathHelping> filePathHelper, std::shared_ptr<const Logging> logger,
    bool recordAudio, std::unique_ptr<RecordingTracking> recordingTracker,
    std::unique_ptr<SessionSourceTimeTracking> sessionSourceTimeTracker,
    std::shared_ptr<AssetInputWritable> videoWriterInput,
    std::unique_ptr<VideoWriterManaging> videoWriterManager)
    : assetWriterBuilder_(std::move(assetWriterBuilder)),
      audioWriterInput_(std::move(audioWriterInput)),
      dateFormatter_(std::move(dateFormatter)),
      dateProvider_(std::move(dateProvider)),
      fileManager_(std::move(fileManager)),
      filePathHelper_(std::move(filePathHelper)),
      logger_(std::move(logger)),
      recordAudio_(recordAudio),
      videoWriterInput_(std::move(videoWriterInput)) {
  // These three change during a recording and are used under mutex_; the members initialised above
  // are const and read without it.
  shared_.recordingTracker = std::move(recordingTracker);
  shared_.sessionSourceTimeTracker = std::move(sessionSourceTimeTracker);
  shared_.videoWriterManager = std::move(videoWriterManager);
}

std::shared_ptr<VideoWriterServiceDelegate> VideoWriterService::delegate() const {
  std::lock_guard lock(mutex_);
  // Hands out a strong reference, so callers can drop the lock and still call a delegate that
  // stays alive meanwhile.
  return shared_.delegate.lock();
}

void VideoWriterService::setDelegate(std::weak_ptr<VideoWriterServiceDelegate> delegate) {
  std::lock_guard lock(mutex_);
  shared_.delegate = std::move(delegate);
}

std::optional<char> VideoWriterService::cameraId() const {
  std::lock_guard lock(mutex_);
  return shared_.cameraId;
}

void VideoWriterService::setCameraId(std::optional<char> cameraId) {
  std::lock_guard lock(mutex_);
  shared_.cameraId = cameraId;
}

platform::OperationQueue& VideoWriterService::assetProcessorQueue() {
  std::call_once(queueOnce_, [this] {
    assetProcessorQueue_ = std::make_unique<platform::OperationQueue>(
        std::string(kitIdentifierPrefix) + "queue.video.writer");
    // One operation at a time keeps samples in the order they were queued, and makes a finish
    // operation wait for the samples queued before it.
    assetProcessorQueue_->setMaxConcurrentOperationCount(1);
  });
  return *assetProcessorQueue_;
}

const std::shared_ptr<AssetInputWritable>& VideoWriterService::input(MediaType mediaType) const {
  // Whatever is not audio goes to the video input.
  return mediaType == MediaType::audio ? audioWriterInput_ : videoWriterInput_;
}

void VideoWriterService::prepareRecording() {
  // Also taken by startRecording(), which prepares under it.
  std::lock_guard control(controlMutex_);
  std::shared_ptr<AssetWritable> held;
  {
    std::lock_guard lock(mutex_);
    held = shared_.videoWriterManager->videoWriter();
  }
  // A writer stays in the slot after its recording finishes or fails, so the next preparation
  // clears it here. One that is still writing was prepared earlier and is kept.
  if (held && !isWriting(held)) {
    logger_->info(
        [&] { return "prepareRecording: discarding unusable writer, status " + statusText(held); });
    discardUnusableWriter(held);
    held = nullptr;
  }
  if (held) {
    logger_->info("prepareRecording: writer already exists, skipping");
    return;
  }
  logger_->info("prepareRecording: pre-building AVAssetWriter");
  const auto directory = filePathHelper_->captureMediaDirectory();
  if (!directory) {
    logger_->info("prepareRecording: Failed to get output file location");
    throw VideoWriterFlowError::recordingIssue(
        "Unable to prepare capture media directory to save video to, cannot prepare recording");
  }
  // cameraId() locks mutex_, which is not recursive, so this line must run without that lock held.
  const auto url =
      *directory / videoFileName(dateFormatter_, dateProvider_->currentDate(), cameraId());
  const auto writer = assetWriterBuilder_->assetWriter(url);
  {
    std::lock_guard lock(mutex_);
    // The slot is filled first because the manager adds inputs to the writer it holds. If a later
    // step throws, this writer stays in the slot without writing, and the next preparation
    // discards it.
    shared_.videoWriterManager->setVideoWriter(writer);
  }
  const auto addInput = [&](const std::shared_ptr<AssetInputWritable>& input, const char* refusal) {
    std::lock_guard lock(mutex_);
    VideoWriterManaging& manager = *shared_.videoWriterManager;
    // Asked first because add() ignores a refused input without a word, which would leave a
    // recording without that track.
    if (!manager.canAdd(input)) throw VideoWriterFlowError::recordingIssue(refusal);
    manager.add(input);
  };
  addInput(videoWriterInput_, "Unable to add video writer input to video writer");
  if (recordAudio_) addInput(audioWriterInput_, "Unable to add audio writer input to video writer");
  // Comes after the inputs, since an AVAssetWriter takes no new inputs once writing has started.
  if (!writer->startWriting()) {
    const std::string status = statusText(writer), error = errorText(writer);
    logger_->info([&] {
      return "prepareRecording: Failed to start writing. Status: " + status + ", Error: " + error;
    });
    throw VideoWriterFlowError::recordingIssue(
        "Unable to start writing input to video writer, cannot prepare recording\nStatus: " +
        status + "\nError: " + error);
  }
  logger_->info([&] { return "prepareRecording: writer ready, status " + statusText(writer); });
}

void VideoWriterService::discardUnusableWriter(const std::shared_ptr<AssetWritable>& writer) {
  // A completed writer's file is a finished recording and stays on disk; in the other states the
  // file is partial and is removed.
  if (writer->status() != platform::AssetWriterStatus::completed) {
    const auto path = writer->outputURL();
    if (fileManager_->fileExists(path.string())) {
      logger_->info([&] {
        return "discardUnusableWriter: Removing partial output file at " + path.string();
      });
      try {
        fileManager_->removeItem(path);
      } catch (...) {
        // Left for the next run's clean-up.
      }
    }
  }
  std::lock_guard lock(mutex_);
  if (shared_.videoWriterManager->videoWriter() == writer) {
    shared_.videoWriterManager->setVideoWriter(nullptr);
  }
}

void VideoWriterService::startRecording() {
  std::lock_guard control(controlMutex_);
  logger_->info("startRecording: Beginning recording");
  {
    std::lock_guard lock(mutex_);
    if (shared_.recordingTracker->isRecording()) {
      // A second start would restart the writer's session in the middle of
      // the file: the recording under way goes on as it is.
      logger_->info("startRecording: already recording, nothing changes");
      return;
    }
    // Cleared before the new recording's samples arrive. A start time left from the last recording
    // would keep the writer's session from being opened, and old sample times could make
    // badSample() drop new samples.
    shared_.sessionSourceTimeTracker->setSessionSourceTime(std::nullopt);
    shared_.lastSampleTimes.clear();
  }
  // The qualified name skips virtual dispatch, so an override in a subclass is not called here. It
  // locks controlMutex_ again on the same thread, which the recursive mutex allows.
  VideoWriterService::prepareRecording();
  std::shared_ptr<AssetWritable> writer;
  {
    std::lock_guard lock(mutex_);
    // Raised only after preparation succeeded: if that throws, the flag stays false and append()
    // keeps ignoring samples.
    shared_.recordingTracker->setRecording(true);
    writer = shared_.videoWriterManager->videoWriter();
  }
  logger_->info(
      [&] { return "startRecording: isRecording = true, writer status " + statusText(writer); });
}

void VideoWriterService::append(const std::shared_ptr<const platform::SampleBuffer>& sample,
                                MediaType mediaType) {
  std::shared_ptr<AssetWritable> writer;
  {
    std::lock_guard lock(mutex_);
    const auto& finishing = shared_.finishWritingOperation;
    // The second test matters when a new recording has started while the previous finish operation
    // is still running: samples are dropped until it ends.
    if (!shared_.recordingTracker->isRecording() || (finishing && finishing->isExecuting())) {
      return;
    }
    writer = shared_.videoWriterManager->videoWriter();
  }
  if (!isWriting(writer)) return;
  if (!input(mediaType)->isReadyForMoreMediaData()) {
    logger_->info([&] {
      return "append: " + std::string(platform::rawValue(mediaType)) +
             " input not ready, dropping sample before queueing";
    });
    return;
  }
  // The queued block's records are append's own.
  assetProcessorQueue().addOperation(std::make_shared<BlockOperation>(
      [self = shared_from_this(), sample, mediaType, writer, place = SourceLocation::current()] {
        // Holding the service strongly keeps it alive until the queued samples are handled. The
        // writer travels along so that the queue can tell whether the slot still holds the same
        // one.
        self->appendOnQueue(sample, mediaType, writer, place);
      }));
}

// Not a pure check: a sample that passes has its time recorded as the last one of its media type,
// so call it once per sample, just before writing. With a session start of 1.5 s and a last video
// time of 2.0 s, video at 2.0 s is dropped and at 2.1 s accepted, while audio at 1.9 s is compared
// with the last audio time and audio at 1.4 s falls before the start.
std::optional<std::string> VideoWriterService::badSample(const platform::SampleBuffer& sample,
                                                         MediaType mediaType) {
  const auto kind = mediaType == MediaType::video ? platform::CaptureMediaType::video
                                                  : platform::CaptureMediaType::audio;
  if (auto problem = platform::sampleBufferProblem(&sample, kind)) return problem;
  const platform::MediaTime time = sample.presentationTimeStamp();
  if (!time.isValid()) return "invalid time";
  std::lock_guard lock(mutex_);
  const auto start = shared_.sessionSourceTimeTracker->sessionSourceTime();
  // Before the first accepted sample there is no start, and this test is skipped.
  if (start && time < *start) return "time " + secondsText(time) + " before the session's start";
  const auto last = shared_.lastSampleTimes.find(mediaType);
  if (last != shared_.lastSampleTimes.end() && time <= last->second) {
    return "time " + secondsText(time) + " not after the last sample's " +
           secondsText(last->second);
  }
  shared_.lastSampleTimes[mediaType] = time;
  return std::nullopt;
}

void VideoWriterService::appendOnQueue(const std::shared_ptr<const platform::SampleBuffer>& sample,
                                       MediaType mediaType,
                                       const std::shared_ptr<AssetWritable>& queuedFor,
                                       SourceLocation place) {
  // Read for the log record alone; a lowered flag does not drop a sample that is already queued.
  bool recording;
  std::shared_ptr<AssetWritable> writer;
  {
    std::lock_guard lock(mutex_);
    recording = shared_.recordingTracker->isRecording();
    writer = shared_.videoWriterManager->videoWriter();
  }
  // A sample taken while recording is written unless its writer was
  // cancelled or replaced since: the finish operation queued after it waits
  // for it, so a recording keeps every sample handed over before the finish.
  if (writer != queuedFor || !isWriting(writer)) {
    logger_->info(
        [&] {
          return "append: Operation early return - conditions changed. isRecording: " +
                 boolText(recording) + ", writerStatus: " + statusText(writer);
        },
        {}, place);
    return;
  }
  const auto& target = input(mediaType);
  // Asked again because the input may have filled up while this block waited in the queue.
  if (!target->isReadyForMoreMediaData()) {
    logger_->info(
        [&] {
          return "append: " + std::string(platform::rawValue(mediaType)) +
                 " input not ready, dropping sample";
        },
        {}, place);
    return;
  }
  if (const auto problem = badSample(*sample, mediaType)) {
    logger_->info(
        [&] {
          return "append: " + std::string(platform::rawValue(mediaType)) +
                 " sample dropped: " + *problem;
        },
        {}, place);
    return;
  }
  const platform::MediaTime time = sample->presentationTimeStamp();
  bool startsSession = false;
  {
    std::lock_guard lock(mutex_);
    // Whichever media type delivers the first accepted sample sets the start, audio or video. The
    // time is stored under the lock, while the writer is called outside it.
    if (!shared_.sessionSourceTimeTracker->sessionSourceTime()) {
      shared_.sessionSourceTimeTracker->setSessionSourceTime(time);
      startsSession = true;
    }
  }
  if (startsSession) {
    logger_->info(
        [&] { return "append: Initialising session with sourceTime: " + secondsText(time); }, {},
        place);
    // Must precede the first append, because an asset writer needs an open session. The serial
    // queue keeps another sample from slipping in between.
    writer->startSession(time);
    logger_->info([&] { return "append: Session started with sourceTime: " + secondsText(time); },
                  {}, place);
  }
  target->append(sample);
}

void VideoWriterService::cancelRecording() {
  std::shared_ptr<AssetWritable> writer;
  {
    std::lock_guard control(controlMutex_);
    std::lock_guard lock(mutex_);
    logger_->info([&] {
      return "cancelRecording: Cancelling recording. isRecording: " +
             boolText(shared_.recordingTracker->isRecording());
    });
    // The flag and the slot change under one lock. Blocks that reach their check later find the
    // slot no longer matches their writer and drop their samples.
    shared_.recordingTracker->setRecording(false);
    writer = shared_.videoWriterManager->videoWriter();
    shared_.videoWriterManager->setVideoWriter(nullptr);
  }
  if (!writer) return;
  // Closed before its file goes: no encoder or file handle outlives the
  // recording, and nothing more is written to the removed file.
  writer->cancelWriting();
  const auto path = writer->outputURL();
  if (fileManager_->fileExists(path.string())) {
    logger_->info([&] { return "cancelRecording: Removing output file at " + path.string(); });
    try {
      fileManager_->removeItem(path);
    } catch (...) {
      // Left for the next run's clean-up.
    }
  }
}

void VideoWriterService::finishRecording() {
  std::unique_lock control(controlMutex_);
  {
    std::lock_guard lock(mutex_);
    const bool recording = shared_.recordingTracker->isRecording();
    logger_->info([&] {
      return "finishRecording: Beginning finish process. isRecording: " + boolText(recording);
    });
    if (!recording) {
      logger_->info("finishRecording: Early return - not recording");
      return;
    }
    logger_->info("finishRecording: Setting isRecording to false to prevent new append operations");
    // Lowered before the finish operation is queued, so append() calls that begin after this add
    // nothing behind it.
    shared_.recordingTracker->setRecording(false);
  }
  logger_->info("finishRecording: Notifying delegate of stop recording");
  if (const auto listener = delegate()) {
    // Without the control lock: the delegate may call the service.
    control.unlock();
    listener->didStopRecording();
    control.lock();
  }
  std::shared_ptr<AssetWritable> writer;
  {
    std::lock_guard lock(mutex_);
    // Read after the delegate returns, because a cancelRecording() made during that call empties
    // the slot and leads to the exception below.
    writer = shared_.videoWriterManager->videoWriter();
  }
  if (!writer) {
    logger_->info("finishRecording: Video writer is nil");
    throw VideoWriterFlowError::recordingIssue(
        "Video writer has not been created, cannot finish recording");
  }
  logger_->info([&] { return "finishRecording: Checking writer status: " + statusText(writer); });
  // Reported by exception instead of through the delegate, which has already heard
  // didStopRecording(). The writer stays in the slot for the next preparation to discard.
  if (writer->status() == platform::AssetWriterStatus::failed) {
    logger_->info(
        [&] { return "finishRecording: Writer failed with error: " + errorText(writer); });
    throw VideoWriterFlowError::recordingIssue("Video writer failed", writer->errorMetadata());
  }
  logger_->info("finishRecording: Creating finish writing operation");
  auto operation = std::make_shared<FinishWritingVideoOperation>(writer);
  {
    std::lock_guard lock(mutex_);
    // Kept so that append() can see whether the finish is running.
    shared_.finishWritingOperation = operation;
  }
  // Weak because the service holds the operation, which holds this block; a strong reference would
  // form a cycle. If the service is gone by then, no outcome is reported.
  std::weak_ptr<VideoWriterService> weak = weak_from_this();
  // The completion's records are finishRecording's own.
  operation->completionBlock = [weak, writer, place = SourceLocation::current()] {
    if (auto self = weak.lock()) self->finishWritingCompleted(writer, place);
  };
  logger_->info("finishRecording: Queueing finish writing operation");
  assetProcessorQueue().addOperation(std::move(operation));
}

void VideoWriterService::finishWritingCompleted(const std::shared_ptr<AssetWritable>& writer,
                                                SourceLocation place) {
  logger_->info("finishRecording: Finish writing operation completed", {}, place);
  bool framesWritten;
  {
    std::lock_guard lock(mutex_);
    // A start time exists only once a sample has passed the checks. Stopping before the first one
    // leaves it empty, so even a writer with status completed is reported as a failure.
    framesWritten = shared_.sessionSourceTimeTracker->sessionSourceTime().has_value();
  }
  const auto status = writer->status();
  const auto listener = delegate();
  if (status == platform::AssetWriterStatus::completed && framesWritten) {
    if (listener) listener->didFinishRecording(writer->outputURL());
    return;
  }
  logger_->error(
      [&] {
        return "finishRecording: Invalid recording, reporting failure.\nStatus: " +
               std::to_string(statusNumber(status)) +
               "\nFrames written: " + boolText(framesWritten);
      },
      {}, place);
  // The file is not removed here; the delegate receives its location.
  if (listener) listener->didFailToFinishRecording(writer->outputURL());
}

}  // namespace core
