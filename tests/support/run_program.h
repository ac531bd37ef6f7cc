#pragma once
// Runs a system tool a test needs to make its fixtures, or the demo's walk
// to act as a person does (its arguments as given, no shell), and tells
// whether it ran and exited with status 0 within a time limit. A program
// still running at the limit is killed with its process group and counts
// as failed, so a hung program fails its test instead of waiting for
// ctest's own timeout. What the program wrote (standard output and error
// together) is passed on to standard error once it ended, after a line
// naming it when it failed.

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace kit::testing {

// How long a program may run: KIT_PROGRAM_TIME_LIMIT seconds, else two
// minutes (well under ctest's five per case).
inline std::chrono::seconds programTimeLimit() {
  const char* asked = std::getenv("KIT_PROGRAM_TIME_LIMIT");
  const long seconds = asked ? std::strtol(asked, nullptr, 10) : 0;
  return std::chrono::seconds(seconds > 0 ? seconds : 120);
}

namespace detail {

// Whether the child ended before `limit`; it is left to be reaped.
inline bool endsWithin(pid_t child, std::chrono::seconds limit) {
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (handle < 0) return true;  // No way to wait with a limit: waitpid waits for it.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int ready = 0;
  do {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ended{handle, POLLIN, 0};
    ready = poll(&ended, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
  } while (ready < 0 && errno == EINTR);
  close(handle);
  return ready > 0;
}

inline std::string readAll(int file) {
  std::string text;
  char buffer[4096];
  for (off_t offset = 0;;) {
    const ssize_t read = pread(file, buffer, sizeof buffer, offset);
    if (read <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(read));
    offset += read;
  }
}

// This process's environment, each "NAME=value" of `settings` in place of
// the variable of that name.
inline std::vector<std::string> environmentWith(const std::vector<std::string>& settings) {
  const auto nameOf = [](std::string_view variable) {
    return variable.substr(0, variable.find('='));
  };
  std::vector<std::string> environment(settings);
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view variable(*entry);
    if (std::none_of(settings.begin(), settings.end(), [&](const std::string& setting) {
          return nameOf(setting) == nameOf(variable);
        }))
      environment.emplace_back(variable);
  }
  return environment;
}

}  // namespace detail

// The same, each "NAME=value" of `settings` set in its environment.
inline bool runProgramWith(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& settings) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  auto environment = detail::environmentWith(settings);
  std::vector<char*> envp;
  for (auto& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string commandLine = program;
  for (const auto& argument : arguments) commandLine += " " + argument;

  // Its output goes to a file of its own, read when it ended: runs at once
  // (a test may start a few) do not mix their lines.
  const int output = memfd_create("program-output", MFD_CLOEXEC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (output >= 0) {
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
  }
  // A process group of its own, so what it started goes with it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t child = 0;
  const int spawned =
      posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    if (output >= 0) close(output);
    std::cerr << commandLine << ": could not start it\n";
    return false;
  }

  const auto limit = programTimeLimit();
  const bool ended = detail::endsWithin(child, limit);
  if (!ended) kill(-child, SIGKILL);
  int status = 0;
  const bool reaped = waitpid(child, &status, 0) == child;
  const std::string said = output >= 0 ? detail::readAll(output) : std::string();
  if (output >= 0) close(output);

  const bool succeeded = ended && reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!ended) {
    std::cerr << commandLine << ": did not end within " << limit.count()
              << " s (KIT_PROGRAM_TIME_LIMIT); killed with its process group. Its output so far:\n";
  } else if (!succeeded) {
    std::cerr << commandLine << ": "
              << (!reaped             ? std::string("could not be waited for")
                  : WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                      : "ended by signal " + std::to_string(WTERMSIG(status)))
              << ". Its output:\n";
  }
  std::cerr << said << std::flush;
  return succeeded;
}

inline bool runProgram(const std::string& program, const std::vector<std::string>& arguments) {
  return runProgramWith(program, arguments, {});
}

}  // namespace kit::testing
