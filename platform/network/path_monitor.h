#pragma once
// Watches whether the device can reach the internet. The system's monitor
// is GIO's network monitor: full connectivity is satisfied, none (a local
// network at most) unsatisfied, limited connectivity or a captive portal
// requires a connection first.
//
// A monitor reports paths on the queue it was started on: once at start,
// with the current path, then at each change, until it is cancelled. A
// cancelled monitor cannot be started again.

#include <functional>
#include <memory>

#include "platform/dispatch/dispatch_queue.h"

namespace platform {

enum class PathStatus { satisfied, unsatisfied, requiresConnection };

struct NetworkPath {
  PathStatus status = PathStatus::unsatisfied;
  bool operator==(const NetworkPath&) const = default;
};

class PathMonitoring {
 public:
  virtual ~PathMonitoring() = default;
  virtual NetworkPath currentPath() const = 0;
  // Set before start(); replaces an earlier handler.
  virtual void setPathUpdateHandler(std::function<void(NetworkPath)> handler) = 0;
  virtual void start(std::shared_ptr<DispatchQueue> queue) = 0;
  virtual void cancel() = 0;
  virtual bool isCancelled() const = 0;
};

class PathMonitor : public PathMonitoring {
 public:
  PathMonitor();
  ~PathMonitor() override;
  PathMonitor(const PathMonitor&) = delete;
  PathMonitor& operator=(const PathMonitor&) = delete;

  NetworkPath currentPath() const override;
  void setPathUpdateHandler(std::function<void(NetworkPath)> handler) override;
  // Changes arrive through GLib's main context, so they are reported while
  // the main loop runs; the path at start is reported at once.
  void start(std::shared_ptr<DispatchQueue> queue) override;
  void cancel() override;
  bool isCancelled() const override;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform
