#include "platform/dispatch/main_queue.h"

#include <glib.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <utility>

#include "platform/coding/fatal_error.h"
#include "platform/dispatch/queued_work.h"

namespace platform {
namespace {

// Closures wait in our own queue rather than as GLib source payloads: one
// idle source drains it, which keeps the order and keeps the hand-over between
// threads under a lock that the sanitizers can see.
struct Pending {
  std::mutex mutex;
  std::deque<std::function<void()>> work;
  bool wakeupScheduled = false;
};

Pending& pending() {
  static auto* instance = new Pending();
  return *instance;
}

gboolean drain(gpointer) {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(pending().mutex);
    batch.swap(pending().work);
    pending().wakeupScheduled = false;
  }
  for (const auto& work : batch) detail::runQueued(work, "the main queue");
  return G_SOURCE_REMOVE;
}

gboolean wakeUp(gpointer) {
  return G_SOURCE_REMOVE;
}

}  // namespace

const std::shared_ptr<MainQueue>& mainQueue() {
  static const auto* queue = new std::shared_ptr<MainQueue>(new MainQueue());
  return *queue;
}

void MainQueue::async(std::function<void()> work) {
  bool schedule = false;
  {
    std::lock_guard lock(pending().mutex);
    pending().work.push_back(std::move(work));
    schedule = !std::exchange(pending().wakeupScheduled, true);
  }
  if (!schedule) return;
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, drain, nullptr, nullptr);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

bool MainQueue::isMainThread() {
  return gettid() == getpid();
}

bool MainQueue::runUntil(const std::function<bool()>& predicate,
                         std::chrono::milliseconds timeout) {
  if (!isMainThread()) fatalError("MainQueue::runUntil must be called on the main thread");
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  GMainContext* context = g_main_context_default();
  while (true) {
    if (predicate()) return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    // Wake up now and then: the predicate may turn true on another thread
    // without anything arriving on the main context.
    const auto slice = std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(10));
    const auto sliceMs = std::chrono::ceil<std::chrono::milliseconds>(slice).count();
    GSource* timer = g_timeout_source_new(static_cast<guint>(sliceMs));
    g_source_set_callback(timer, wakeUp, nullptr, nullptr);
    g_source_attach(timer, context);
    g_main_context_iteration(context, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
  }
}

void MainQueue::runSync(const std::function<void()>& work) {
  if (isMainThread()) {
    work();
    return;
  }
  detail::submitAndWait([this](std::function<void()> closure) { async(std::move(closure)); }, work);
}

}  // namespace platform
