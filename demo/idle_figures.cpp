#include "demo/idle_figures.h"

#include <glib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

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

}  // namespace

IdleFigures measureIdle(const platform::window::DesktopWindow& desktop,
                        std::chrono::milliseconds span) {
  bool over = false;
  const IdleFigures start{threadTicks(), desktop.paintedFrames()};
  g_timeout_add_once(
      static_cast<guint>(span.count()), [](gpointer data) { *static_cast<bool*>(data) = true; },
      &over);
  while (!over) g_main_context_iteration(nullptr, TRUE);
  return {threadTicks() - start.ticks, desktop.paintedFrames() - start.frames};
}

std::string describe(const std::string& when, const IdleFigures& figures,
                     std::chrono::milliseconds span) {
  std::ostringstream text;
  text << when << ": " << figures.ticks << " ticks ("
       << static_cast<double>(figures.ticks) / static_cast<double>(sysconf(_SC_CLK_TCK))
       << " s of CPU), " << figures.frames << " frames in "
       << std::chrono::duration<double>(span).count() << " s";
  return text.str();
}

}  // namespace demo
