#pragma once
// A video at an http(s) URL, streamed through the process's HTTP session
// (its TLS, redirect and size rules) into playbin's app source as it
// arrives: the source reads at any offset when the length is known, else
// in order, and waits for bytes still on their way, so the first frame
// shows once its own bytes are there.
// GStreamer's own HTTP source is not used: torn down mid-read while the
// server closes the connection, it can crash in its own thread.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/media/internal/stream_window.h"

// GStreamer's element and caps, declared as its headers do: users of this
// header need not see them.
typedef struct _GstElement GstElement;
typedef struct _GstCaps GstCaps;

namespace platform::detail {

// "http" or "https", in any case.
bool isNetworkURL(const std::string& url);

class NetworkVideo : public std::enable_shared_from_this<NetworkVideo> {
 public:
  // Starts reading `url` on a worker, and makes playbin's "appsrc://"
  // source read from it. `headRead` runs on the main queue once the first
  // bytes are there (or the read has ended or failed): the pipeline may
  // start then. A type the first bytes tell for certain is given to the
  // pipeline's type finder, which would otherwise read far ahead (an
  // H.264 stream's finder reads 128 KB) before the demuxer may start.
  // A read that waits `stallLimit` without a byte coming takes its
  // transfer for broken.
  static std::shared_ptr<NetworkVideo> start(const std::string& url, GstElement* playbin,
                                             std::chrono::milliseconds stallLimit,
                                             std::function<void()> headRead);

  // Why the video cannot be read, once it cannot (any thread).
  std::optional<std::string> failureReason() const;
  // On the main thread: stops the read and every wait for its bytes, and
  // `headRead` is not called after this.
  void cancel();
  // Returns once its workers (the transfers' and the head's) have let go of
  // the read (not on the main thread).
  void waitUntilFinished();

  // How many bytes of the video are kept at most.
  static constexpr std::size_t windowCapacity = 8 * 1024 * 1024;
  // A read (the head's too) that waits this long, from the last byte or
  // from when it began waiting, takes its transfer for broken and asks again
  // from where the bytes stopped. 15 s is what GStreamer's own HTTP source
  // waits on a silent server, so a server the player plays (a take-up
  // answered after 12 s, bursts 11 s apart) plays here too; shorter, such a
  // server would fail here and play there. The first frame's deadline is
  // twice this, so a stall before the first frame has its take-up in time.
  // It stays well below the session's idle limit of 60 s.
  static constexpr std::chrono::milliseconds defaultStallLimit{15'000};

  ~NetworkVideo();

 private:
  NetworkVideo(std::string url, std::chrono::milliseconds stallLimit,
               std::function<void()> headRead);
  // Runs the transfers the window asks for, until it wants none.
  void read();
  void transfer(const StreamWindow::Transfer& next);
  // Reads the first bytes, tells their type, and hands on to the main queue.
  void readHead();
  void finishTask();

  const std::string url_;
  std::function<void()> headRead_;  // main thread only
  bool cancelled_ = false;          // main thread only
  // The head's reader's alone until announced; then read by the pipeline.
  GstCaps* certainType_ = nullptr;
  StreamWindow window_;
  std::mutex mutex_;
  std::condition_variable finishedChanged_;
  // Of the two: the transfers and the head's read.
  int finishedTasks_ = 0;
};

}  // namespace platform::detail
