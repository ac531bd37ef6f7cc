#pragma once
// A video at an http(s) URL, streamed through the process's HTTP session
// (its TLS, redirect and size rules) into playbin's app source as it
// arrives: the source reads at any offset and waits for bytes still on
// their way, so the first frame shows once its own bytes are there.
// GStreamer's own HTTP source is not used: torn down mid-read while the
// server closes the connection, it can crash in its own thread.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "platform/media/internal/stream_window.h"

// GStreamer's element, declared as its headers do: users of this header
// need not see them.
typedef struct _GstElement GstElement;

namespace platform::detail {

// "http" or "https", in any case.
bool isNetworkURL(const std::string& url);

class NetworkVideo : public std::enable_shared_from_this<NetworkVideo> {
 public:
  // Starts reading `url` on a worker, and makes playbin's "appsrc://"
  // source read from it.
  static std::shared_ptr<NetworkVideo> start(const std::string& url, GstElement* playbin);

  // Why the video cannot be read, once it cannot (any thread).
  std::optional<std::string> failureReason() const;
  // Stops the read and every wait for its bytes (any thread).
  void cancel();
  // Returns once the worker has let go of the read (not on the main thread).
  void waitUntilFinished();

  // How many bytes of the video are kept at most.
  static constexpr std::size_t windowCapacity = 8 * 1024 * 1024;

 private:
  explicit NetworkVideo(std::string url);
  void read();
  void transfer(std::uint64_t from);

  const std::string url_;
  StreamWindow window_{windowCapacity};
  std::stop_source stop_;
  std::mutex mutex_;
  std::condition_variable finishedChanged_;
  bool finished_ = false;
};

}  // namespace platform::detail
