/*
 * Maps GIO's connectivity level to a PathStatus and delivers it to a handler on a dispatch queue.
 * Starting connects to the monitor's change signal and reports the current path; later signals
 * take the same route through report(). Handler, queue and flags sit in a shared State behind one
 * mutex, which is let go before any call to the queue or the handler.
 */
#include "platform/network/path_monitor.h"

#include <gio/gio.h>

#include <mutex>
#include <utility>

namespace platform {
namespace {

NetworkPath pathOf(GNetworkMonitor* monitor) {
  switch (g_network_monitor_get_connectivity(monitor)) {
    case G_NETWORK_CONNECTIVITY_FULL:
      return {PathStatus::satisfied};
    case G_NETWORK_CONNECTIVITY_LIMITED:
    case G_NETWORK_CONNECTIVITY_PORTAL:
      return {PathStatus::requiresConnection};
    case G_NETWORK_CONNECTIVITY_LOCAL:
      return {PathStatus::unsatisfied};
  }
  // Reached only for a value outside the enumerators above, which then counts as no connection.
  return {PathStatus::unsatisfied};
}

}  // namespace

struct PathMonitor::State {
  // The process's monitor, owned by GIO.
  GNetworkMonitor* monitor = g_network_monitor_get_default();

  mutable std::mutex mutex;
  std::function<void(NetworkPath)> handler;
  std::shared_ptr<DispatchQueue> queue;
  bool started = false;
  bool cancelled = false;
  gulong signal = 0;

  // Hands the path to the handler on the queue, unless cancelled.
  void report(NetworkPath path) {
    std::function<void(NetworkPath)> target;
    std::shared_ptr<DispatchQueue> on;
    {
      std::lock_guard lock(mutex);
      if (cancelled || !queue || !handler) return;
      target = handler;
      on = queue;
    }
    on->async([target = std::move(target), path] { target(path); });
  }

  // GLib's signal holds a weak reference, so a change that races the
  // monitor's end finds nothing to report to.
  static void changed(GNetworkMonitor*, gboolean, gpointer data) {
    if (auto state = static_cast<std::weak_ptr<State>*>(data)->lock()) {
      state->report(pathOf(state->monitor));
    }
  }
  // GLib runs this when it drops the closure, which frees the weak pointer allocated in start().
  static void release(gpointer data, GClosure*) { delete static_cast<std::weak_ptr<State>*>(data); }
};

PathMonitor::PathMonitor() : state_(std::make_shared<State>()) {}

PathMonitor::~PathMonitor() {
  cancel();
}

NetworkPath PathMonitor::currentPath() const {
  return pathOf(state_->monitor);
}

void PathMonitor::setPathUpdateHandler(std::function<void(NetworkPath)> handler) {
  std::lock_guard lock(state_->mutex);
  state_->handler = std::move(handler);
}

void PathMonitor::start(std::shared_ptr<DispatchQueue> queue) {
  {
    std::lock_guard lock(state_->mutex);
    // A second start would connect another signal and overwrite the first one's id, so that
    // cancel() could no longer disconnect it.
    if (state_->started || state_->cancelled) return;
    state_->started = true;
    state_->queue = std::move(queue);
    state_->signal =
        g_signal_connect_data(state_->monitor, "network-changed", G_CALLBACK(&State::changed),
                              new std::weak_ptr<State>(state_), &State::release, GConnectFlags{});
  }
  // Outside the block above because report() locks the same mutex, which is not recursive.
  state_->report(currentPath());
}

void PathMonitor::cancel() {
  gulong signal = 0;
  {
    std::lock_guard lock(state_->mutex);
    state_->cancelled = true;
    // Leaving 0 behind means a repeated cancel(), such as the destructor's, does not disconnect
    // the same id twice.
    signal = std::exchange(state_->signal, 0);
  }
  if (signal != 0) g_signal_handler_disconnect(state_->monitor, signal);
}

bool PathMonitor::isCancelled() const {
  std::lock_guard lock(state_->mutex);
  return state_->cancelled;
}

}  // namespace platform
