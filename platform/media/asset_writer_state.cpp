/*
 * Queues samples from any thread and encodes them on a single thread. startWriting() builds the
 * recorder and starts run(), startSession() sets the time that becomes zero, and append() then
 * admits samples and wakes the thread. Finishing and cancelling only raise flags; run() acts on
 * them and sets the final status. One mutex guards status, tracks, queue and flags, while the
 * recorder is used outside it, by the encoder thread alone once that runs.
 */
#include "platform/media/asset_writer_state.h"

#include <utility>

#include "platform/media/asset_writer_input.h"
#include "platform/media/mp4_recorder.h"

extern "C" {
#include <libavutil/mathematics.h>
}

namespace platform {
namespace {

// Rounds to the nearest microsecond: 1001/30000 s becomes 33367. The rescaling avoids the overflow
// a plain 64-bit product could have.
std::int64_t microseconds(MediaTime time) {
  return av_rescale_q(time.value, AVRational{1, time.timescale}, AVRational{1, 1000000});
}

}  // namespace

AssetWriterState::AssetWriterState(std::filesystem::path path) : path_(std::move(path)) {}

AssetWriterState::~AssetWriterState() {
  // The encoder thread may hold the last reference: it cannot wait for itself.
  if (thread_.joinable()) {
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }
}

AssetWriterStatus AssetWriterState::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

std::shared_ptr<const MediaError> AssetWriterState::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

bool AssetWriterState::writing() const {
  return status() == AssetWriterStatus::writing;
}

int AssetWriterState::addTrack(Track track) {
  std::lock_guard lock(mutex_);
  tracks_.push_back(std::move(track));
  // Tracks are only ever appended, so the index an input keeps stays valid.
  return static_cast<int>(tracks_.size()) - 1;
}

bool AssetWriterState::hasTrack(CaptureMediaType mediaType) const {
  std::lock_guard lock(mutex_);
  for (const Track& track : tracks_) {
    if (track.mediaType == mediaType) return true;
  }
  return false;
}

bool AssetWriterState::startWriting() {
  Mp4Recorder::Configuration configuration;
  configuration.path = path_;
  {
    std::lock_guard lock(mutex_);
    // starting_ covers the stretch below where the lock is released but the status is still
    // unknown; without it a second call could build another recorder for the same path.
    if (status_ != AssetWriterStatus::unknown || starting_) return false;
    starting_ = true;
    for (const Track& track : tracks_) {
      if (track.video) configuration.video = Mp4Recorder::Video{*track.video, track.transform};
      if (track.audio) configuration.audio = *track.audio;
    }
  }
  std::unique_ptr<Mp4Recorder> recorder;
  std::shared_ptr<const MediaError> failure;
  try {
    if (!configuration.video && !configuration.audio) {
      throw MediaError(MediaError::assetWriterDomain, MediaError::cannotSetUpEncoder,
                       "The recording has no inputs");
    }
    // Built without the lock, so status() and the other calls do not wait while the file and the
    // encoders are set up.
    recorder = std::make_unique<Mp4Recorder>(configuration);
  } catch (const MediaError& error) {
    failure = std::make_shared<const MediaError>(error);
  }
  std::lock_guard lock(mutex_);
  starting_ = false;
  if (failure) {
    status_ = AssetWriterStatus::failed;
    error_ = std::move(failure);
    return false;
  }
  status_ = AssetWriterStatus::writing;
  recorder_ = std::move(recorder);
  // The captured shared_ptr keeps this state alive until run() returns. The new thread first needs
  // the mutex held here, so it sees the recorder and the status already set.
  thread_ = std::thread([self = shared_from_this()] { self->run(); });
  return true;
}

void AssetWriterState::startSession(MediaTime sourceTime) {
  std::lock_guard lock(mutex_);
  if (status_ == AssetWriterStatus::writing && !sessionStart_ && sourceTime.isValid()) {
    sessionStart_ = sourceTime;
  }
}

// The caller must hold mutex_. The range check comes before the accesses to tracks_[track], and
// append() relies on it too. With a capacity of 3, a track with 3 samples waiting is not ready.
bool AssetWriterState::readyLocked(int track) const {
  return status_ == AssetWriterStatus::writing && !finishRequested_ && !cancelRequested_ &&
         track >= 0 && track < static_cast<int>(tracks_.size()) && !tracks_[track].finished &&
         tracks_[track].queued < tracks_[track].capacity;
}

bool AssetWriterState::isReady(int track) const {
  std::lock_guard lock(mutex_);
  return readyLocked(track);
}

bool AssetWriterState::append(int track, const std::shared_ptr<const SampleBuffer>& sample) {
  if (!sample || !sample->presentationTimeStamp().isValid()) return false;
  const MediaTime time = sample->presentationTimeStamp();
  std::lock_guard lock(mutex_);
  if (!readyLocked(track) || !sessionStart_ || time < *sessionStart_) return false;
  Track& target = tracks_[track];
  if (sampleBufferProblem(sample.get(), target.mediaType)) return false;
  // Times must strictly increase within a track; an equal time is refused as well.
  if (target.last && time <= *target.last) return false;
  // Updated after all the checks, so a refused sample does not move the limit for the next one.
  target.last = time;
  ++target.queued;
  queue_.push_back({track, sample});
  wake_.notify_one();
  return true;
}

void AssetWriterState::markAsFinished(int track) {
  std::lock_guard lock(mutex_);
  if (track >= 0 && track < static_cast<int>(tracks_.size())) tracks_[track].finished = true;
}

void AssetWriterState::finishWriting(std::function<void()> completionHandler) {
  {
    std::lock_guard lock(mutex_);
    if (status_ == AssetWriterStatus::writing && !finishRequested_ && !cancelRequested_) {
      finishRequested_ = true;
      completion_ = std::move(completionHandler);
      wake_.notify_one();
      return;
    }
  }
  // Reached when there is nothing to finish or a finish is already pending. The handler runs
  // outside the lock, so it may call back into the writer.
  if (completionHandler) completionHandler();
}

void AssetWriterState::cancelWriting() {
  {
    std::lock_guard lock(mutex_);
    // Before writing there is no thread to stop, so the status changes here and the next line
    // returns.
    if (status_ == AssetWriterStatus::unknown) status_ = AssetWriterStatus::cancelled;
    if (status_ != AssetWriterStatus::writing) return;
    // Overrides a pending finish too, since run() tests this flag first.
    cancelRequested_ = true;
    wake_.notify_one();
  }
  // The lock is released by now; run() needs it to finish, so joining under it would deadlock.
  joinThread();
}

void AssetWriterState::abandon() {
  {
    std::lock_guard lock(mutex_);
    if (status_ == AssetWriterStatus::writing && !finishRequested_) {
      cancelRequested_ = true;
      wake_.notify_one();
    }
  }
  joinThread();
}

void AssetWriterState::joinThread() {
  // A completion handler runs on the encoder thread and may destroy the writer; the id check keeps
  // that thread from joining itself.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void AssetWriterState::run() {
  for (;;) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so a flag or sample set before the wait is not
    // missed.
    wake_.wait(lock, [this] { return cancelRequested_ || finishRequested_ || !queue_.empty(); });
    if (cancelRequested_) {
      queue_.clear();
      lock.unlock();
      // Done before the status changes, so whoever sees cancelled finds the file closed.
      recorder_.reset();  // closes the encoders and the file
      lock.lock();
      status_ = AssetWriterStatus::cancelled;
      // A finish asked for before the cancel still hears that writing ended.
      auto completion = std::exchange(completion_, nullptr);
      lock.unlock();
      if (completion) completion();
      return;
    }
    // With no cancel, an empty queue means a finish was requested. Samples queued before the
    // request have been written by now.
    if (queue_.empty()) {
      lock.unlock();
      try {
        recorder_->finish();
      } catch (const MediaError& error) {
        failWith(std::make_shared<const MediaError>(error));
        return;
      }
      recorder_.reset();
      lock.lock();
      status_ = AssetWriterStatus::completed;
      // The status is set first, so the handler sees completed. Taking the handler out of the
      // state makes it run once and releases what it captured.
      auto completion = std::exchange(completion_, nullptr);
      lock.unlock();
      if (completion) completion();
      return;
    }
    Item item = std::move(queue_.front());
    queue_.pop_front();
    // Frees the slot before encoding: the capacity counts waiting samples, not the one in work, so
    // a video track can have 3 queued and a fourth being encoded.
    --tracks_[item.track].queued;
    const bool video = tracks_[item.track].mediaType == CaptureMediaType::video;
    // append() admits nothing before the session starts, so sessionStart_ is set, and the result
    // is not negative. A start at 10 s and a sample at 10.5 s give 500000.
    const std::int64_t at =
        microseconds(item.sample->presentationTimeStamp()) - microseconds(*sessionStart_);
    // Encoding runs unlocked, so appends do not wait for it.
    lock.unlock();
    try {
      if (video) {
        recorder_->appendVideo(*item.sample->imageBuffer(), at);
      } else {
        recorder_->appendAudio(*item.sample->audioFormat(), item.sample->audioSamples(), at);
      }
    } catch (const MediaError& error) {
      failWith(std::make_shared<const MediaError>(error));
      return;
    }
  }
}

void AssetWriterState::failWith(std::shared_ptr<const MediaError> failure) {
  // The recorder goes first, while the status still says writing. Samples that slip in meanwhile
  // are dropped by the clear below.
  recorder_.reset();
  std::function<void()> completion;
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
    for (Track& track : tracks_) track.queued = 0;
    status_ = AssetWriterStatus::failed;
    error_ = std::move(failure);
    // A caller waiting for a finish is told about the failure through the same handler; error_ is
    // already set when it runs.
    if (finishRequested_) completion = std::exchange(completion_, nullptr);
  }
  if (completion) completion();
}

}  // namespace platform
