#pragma once
// One video's playback pipeline: a playbin whose video goes through an app
// sink into a frame source as opaque BGRx frames. The pipeline's bus is watched on
// the main context, so everything but the frames arrives on the main queue.
// Made and driven on the main thread; stopping and freeing the pipeline
// happens on a small pool of workers, so going away never waits for a stream.
//
// Each pipeline holds decoding threads and buffers until it has been torn
// down, so only a few may exist at once, those still being torn down
// included: players made and dropped quickly wait for a pipeline rather than
// pile them up.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/internal/network_video.h"
#include "platform/media/media_time.h"
#include "platform/media/queue_player.h"
#include "platform/ui/frame_source.h"

namespace platform::detail {

// Where presented frames are announced; shared with the decoding threads.
struct FrameTap {
  std::mutex mutex;
  std::function<void(const QueuePlayer::PresentedFrame&)> observer;
};

class VideoPipeline {
 public:
  // A failure's reason when nothing says more.
  static constexpr const char* kUnreadable = "Its stream could not be read or decoded";

  struct Events {
    // Loaded far enough to show its first frame (once).
    std::function<void()> ready;
    // Failed to load or to play, for the reason given; the pipeline has
    // stopped.
    std::function<void(const std::string& reason)> failed;
    // Played to its end while not looping.
    std::function<void()> ended;
    // A pass ended and the next one began.
    std::function<void()> looped;
  };
  struct Options {
    bool playing = false;
    bool muted = false;
    bool waitsToMinimizeStalling = true;
    bool looping = false;
    // For a network video: how long a read waits without a byte before its
    // transfer counts as broken.
    std::chrono::milliseconds stallLimit = NetworkVideo::defaultStallLimit;
  };

  // None while `maximumLivePipelines` exist: `retry` then runs once on the
  // main queue after one of them has been torn down.
  static std::unique_ptr<VideoPipeline> make(const std::string& url, const Options& options,
                                             std::shared_ptr<ui::FrameSource> frames,
                                             std::shared_ptr<FrameTap> tap, Events events,
                                             std::function<void()> retry);
  // No frame reaches the frame source once this returns.
  ~VideoPipeline();
  VideoPipeline(const VideoPipeline&) = delete;
  VideoPipeline& operator=(const VideoPipeline&) = delete;

  void setPlaying(bool playing);
  void setMuted(bool muted);
  void setWaitsToMinimizeStalling(bool waits);
  void setLooping(bool looping);

  // Where the stream stands on the item's timeline.
  MediaTime position() const;
  // Failed, either at once (a file that cannot be opened) or later (the
  // failed event came).
  bool hasFailed() const;
  // Loaded and at the state asked for.
  bool isSettled() const;

  struct Impl;

 private:
  VideoPipeline(const std::string& url, const Options& options,
                std::shared_ptr<ui::FrameSource> frames, std::shared_ptr<FrameTap> tap,
                Events events);

  std::unique_ptr<Impl> impl_;
};

// How many pipelines may exist at once, made and not yet torn down.
inline constexpr std::size_t maximumLivePipelines = 4;
// Pipelines made and not yet torn down; any thread.
std::size_t livePipelineCount();
// The most that were live at once since the last reset.
std::size_t peakLivePipelineCount();
void resetPeakLivePipelineCount();

// Once per process, before any pipeline.
void initializeGStreamer();

// What the main thread sets up before a pipeline starts (the data its
// callbacks are given) reaches the streaming threads in order through
// GStreamer's own locks: its task pool hands each start to a thread under
// them. They are GLib's, which the thread sanitizer cannot see, so a pooled
// thread that an earlier pipeline started reads that data in no order it
// knows. The same order, through an atomic it sees: the main thread
// announces a start just before the state change that starts the threads,
// and a callback on them joins it before it reads what was set up.
void announcePipelineStart();
void joinPipelineStart();

// Waits until every pipeline stopped so far has been taken down: for a caller
// whose measurement must not take in an earlier pipeline's teardown.
void waitForStoppedPipelines();

}  // namespace platform::detail
