#pragma once
// A virtual X server of the test's own whose clock stands at 0, so every
// key and press it sends carries the time 0 (as some virtual keyboards
// send them): Xvfb with the frozen clock (tests/programs/frozen_clock.cpp)
// loaded. It becomes the process's display; it must start before anything
// opens one, and it ends with the process.

#include <glib.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform::window::testing {

// The display's name (":N"); empty when the server did not start.
inline std::string startFrozenClockDisplay(const std::string& library) {
  std::vector<std::string> words{"Xvfb", "-displayfd", "1", "-nolisten",
                                 "tcp",  "-screen",    "0", "1280x1024x24"};
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  gchar** environment = g_environ_setenv(g_get_environ(), "LD_PRELOAD", library.c_str(), TRUE);
  // A child of the test's own thread (no double fork), killed when it ends.
  GSpawnChildSetupFunc orphaned = [](gpointer) { prctl(PR_SET_PDEATHSIG, SIGTERM); };
  int out = -1;
  GError* error = nullptr;
  const bool started = g_spawn_async_with_pipes(
      nullptr, argv.data(), environment,
      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), orphaned, nullptr,
      nullptr, nullptr, &out, nullptr, &error);
  g_strfreev(environment);
  if (!started) {
    ADD_FAILURE() << "Xvfb did not start: " << error->message;
    g_error_free(error);
    return {};
  }
  // The server writes its display's number once it takes clients.
  std::string number;
  char c = 0;
  while (read(out, &c, 1) == 1 && c != '\n') number += c;
  close(out);
  if (number.empty()) return {};
  const std::string name = ":" + number;
  setenv("DISPLAY", name.c_str(), 1);
  return name;
}

}  // namespace platform::window::testing
