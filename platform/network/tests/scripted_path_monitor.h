#pragma once
// A path monitor whose path a test sets. Started, it reports the current
// path on its queue, then every path the test sends, until cancelled.

#include <mutex>

#include "platform/network/path_monitor.h"

namespace platform::testing {

class ScriptedPathMonitor : public PathMonitoring {
 public:
  explicit ScriptedPathMonitor(PathStatus status) : path_{status} {}

  NetworkPath currentPath() const override {
    std::lock_guard lock(mutex_);
    return path_;
  }
  void setPathUpdateHandler(std::function<void(NetworkPath)> handler) override {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }
  void start(std::shared_ptr<DispatchQueue> queue) override {
    {
      std::lock_guard lock(mutex_);
      if (started_ || cancelled_) return;
      started_ = true;
      ++starts_;
      queue_ = std::move(queue);
    }
    send(currentPath());
  }
  void cancel() override {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  bool isCancelled() const override {
    std::lock_guard lock(mutex_);
    return cancelled_;
  }

  // Makes the path current and reports it when started.
  void send(NetworkPath path) {
    std::function<void(NetworkPath)> handler;
    std::shared_ptr<DispatchQueue> queue;
    {
      std::lock_guard lock(mutex_);
      path_ = path;
      if (!started_ || cancelled_ || !handler_) return;
      handler = handler_;
      queue = queue_;
    }
    queue->async([handler, path] { handler(path); });
  }

  int starts() const {
    std::lock_guard lock(mutex_);
    return starts_;
  }

 private:
  mutable std::mutex mutex_;
  NetworkPath path_;
  std::function<void(NetworkPath)> handler_;
  std::shared_ptr<DispatchQueue> queue_;
  bool started_ = false;
  bool cancelled_ = false;
  int starts_ = 0;
};

}  // namespace platform::testing
