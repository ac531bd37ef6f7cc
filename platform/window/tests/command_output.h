#pragma once
// A command's output, for tests and benchmarks that drive the X server
// through its command-line tools (xdotool).

#include <glib.h>

#include <string>
#include <vector>

namespace platform::window::testing {

// Runs a command and returns what it printed; empty when it failed.
inline std::string run(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  char* out = nullptr;
  int status = 0;
  const bool ran = g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                                nullptr, &out, nullptr, &status, nullptr);
  std::string printed = out != nullptr ? out : "";
  g_free(out);
  return ran && g_spawn_check_wait_status(status, nullptr) ? printed : std::string();
}

}  // namespace platform::window::testing
