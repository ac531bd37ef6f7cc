#include "demo/idle_figures.h"

#include <glib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "Core/runtime/prefetch_pool.h"
#include "platform/dispatch/main_queue.h"

namespace demo {
namespace {

// utime and stime of the calling thread: the 14th and 15th fields, counted
// after the command's closing parenthesis (the command may hold spaces).
long long threadTicks() {
  std::ifstream file("/proc/thread-self/stat");
  const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string field;
  long long ticks = 0;
  // State is the 3rd field, the first after the command.
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number >= 14) ticks += std::stoll(field);
  }
  return ticks;
}

// Whether a thread of this process carries the name.
bool threadNamed(const std::string& name) {
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream comm(task.path() / "comm");
    std::string named;
    if (std::getline(comm, named) && named == name) return true;
  }
  return false;
}

}  // namespace

IdleFigures measureIdle(const platform::window::DesktopWindow& desktop,
                        std::chrono::milliseconds span, std::chrono::milliseconds patience) {
  const int frames = desktop.paintedFrames();
  // What keeps the window from rest, if anything. The prefetch pool's
  // threads end once nothing is left to prefetch; the web engine's and the
  // main queue's last work for them may still be waiting on the loop.
  std::string unrest;
  const bool rests = platform::MainQueue::runUntil(
      [&] {
        unrest = threadNamed(core::PrefetchPool::threadName) ? "the run's prefetches did not end"
                 : !desktop.isIdle()               ? "the window's frame clock did not sleep"
                 : g_main_context_pending(nullptr) ? "the main loop always had work"
                                                   : "";
        return unrest.empty();
      },
      patience);
  if (!rests) throw std::runtime_error(unrest);
  bool over = false;
  const long long ticks = threadTicks();
  g_timeout_add_once(
      static_cast<guint>(span.count()), [](gpointer data) { *static_cast<bool*>(data) = true; },
      &over);
  int turns = 0;
  while (!over) {
    if (g_main_context_iteration(nullptr, TRUE)) ++turns;
  }
  return {threadTicks() - ticks, turns - 1, desktop.paintedFrames() - frames};
}

std::string describe(const std::string& when, const IdleFigures& figures,
                     std::chrono::milliseconds span) {
  std::ostringstream text;
  text << when << ": " << figures.ticks << " ticks ("
       << static_cast<double>(figures.ticks) / static_cast<double>(sysconf(_SC_CLK_TCK))
       << " s of CPU), " << figures.wakeUps << " wake-ups, " << figures.frames << " frames in "
       << std::chrono::duration<double>(span).count() << " s";
  return text.str();
}

}  // namespace demo
