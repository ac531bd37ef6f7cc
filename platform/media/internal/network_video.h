#pragma once
// A video at an http(s) URL, read whole through the process's HTTP session
// (its TLS, redirect and size rules) and handed to playbin through an app
// source. GStreamer's own HTTP source is not used: torn down mid-read while
// the server closes the connection, it can crash in its own thread.

#include <gst/gst.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "platform/coding/data.h"

namespace platform::detail {

// "http" or "https", in any case.
bool isNetworkURL(const std::string& url);

class NetworkVideo : public std::enable_shared_from_this<NetworkVideo> {
 public:
  // Reads `url` on a worker; `done` then runs on the main queue with the
  // bytes of a successful answer, or with none.
  static std::shared_ptr<NetworkVideo> start(const std::string& url,
                                             std::function<void(std::shared_ptr<const Data>)> done);

  // On the main thread: stops the read, and `done` is not called after this.
  void cancel();
  // Returns once the worker has let go of the read (not on the main thread).
  void waitUntilFinished();

 private:
  NetworkVideo(std::string url, std::function<void(std::shared_ptr<const Data>)> done);
  void read();

  const std::string url_;
  std::function<void(std::shared_ptr<const Data>)> done_;
  bool cancelled_ = false;  // main thread only
  std::stop_source stop_;
  std::mutex mutex_;
  std::condition_variable finishedChanged_;
  bool finished_ = false;
};

// Makes playbin's "appsrc://" source serve `bytes`, with random access.
void serveFromMemory(GstElement* playbin, std::shared_ptr<const Data> bytes);

}  // namespace platform::detail
