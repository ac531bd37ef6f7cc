// runProgram: a program that hangs is killed at the limit with what it
// started, and the failure names it with its output so far; a program that
// fails is named with its output.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace kit::testing {
namespace {

// Sets KIT_PROGRAM_TIME_LIMIT for the test's runs.
class TimeLimit {
 public:
  explicit TimeLimit(int seconds) {
    setenv("KIT_PROGRAM_TIME_LIMIT", std::to_string(seconds).c_str(), 1);
  }
  ~TimeLimit() { unsetenv("KIT_PROGRAM_TIME_LIMIT"); }
  TimeLimit(const TimeLimit&) = delete;
  TimeLimit& operator=(const TimeLimit&) = delete;
};

// Whether the process has ended (or is gone); waits for it.
bool ends(pid_t process) {
  const int handle = static_cast<int>(syscall(SYS_pidfd_open, process, 0));
  if (handle < 0) return errno == ESRCH;
  pollfd ended{handle, POLLIN, 0};
  // The guard only ends a hang.
  const bool gone = poll(&ended, 1, 60'000) > 0;
  close(handle);
  return gone;
}

TEST(RunProgram, AProgramStillRunningAtTheLimitIsKilledWithWhatItStartedAndNamed) {
  const TemporaryDirectory folder;
  const auto started = (folder.path() / "started").string();
  // Says something, starts a child that outlives the limit, then waits.
  const std::string script = "printf 'said %s\\n' so-far; sleep 600 & echo $! > " + started +
                             ".part && mv " + started + ".part " + started + "; wait";
  // Limits doubled until the program got as far as its child before being
  // killed, however busy the machine.
  bool succeeded = true;
  std::string report;
  for (int limit = 1; !std::filesystem::exists(started); limit *= 2) {
    ASSERT_LE(limit, 64) << "the program never started";
    const TimeLimit time(limit);
    ::testing::internal::CaptureStderr();
    succeeded = runProgram("sh", {"-c", script});
    report = ::testing::internal::GetCapturedStderr();
  }
  EXPECT_FALSE(succeeded);
  EXPECT_NE(report.find("sh -c printf"), std::string::npos) << report;
  EXPECT_NE(report.find("did not end within"), std::string::npos) << report;
  EXPECT_NE(report.find("said so-far"), std::string::npos) << report;
  pid_t sleeper = 0;
  std::ifstream(started) >> sleeper;
  ASSERT_GT(sleeper, 0);
  EXPECT_TRUE(ends(sleeper)) << "the program's own child was left running";
}

TEST(RunProgram, AProgramThatFailsIsNamedWithItsOutput) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(runProgram("sh", {"-c", "echo it went wrong; exit 3"}));
  const auto report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("sh -c echo it went wrong; exit 3: exited with status 3"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\nit went wrong\n"), std::string::npos) << report;
}

TEST(RunProgram, AProgramThatSucceedsWithinTheLimitSucceeds) {
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(runProgram("sh", {"-c", "echo fine"}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "fine\n");
  EXPECT_FALSE(runProgram("no-such-program-here", {}));
}

TEST(RunProgram, TheSettingsGivenReplaceOrJoinThisProcesssEnvironment) {
  setenv("KIT_RUN_PROGRAM_REPLACED", "before", 1);
  setenv("KIT_RUN_PROGRAM_KEPT", "kept", 1);
  ::testing::internal::CaptureStderr();
  const bool succeeded = runProgramWith(
      "sh", {"-c", "echo $KIT_RUN_PROGRAM_REPLACED $KIT_RUN_PROGRAM_ADDED $KIT_RUN_PROGRAM_KEPT"},
      {"KIT_RUN_PROGRAM_REPLACED=after", "KIT_RUN_PROGRAM_ADDED=added"});
  const auto said = ::testing::internal::GetCapturedStderr();
  unsetenv("KIT_RUN_PROGRAM_REPLACED");
  unsetenv("KIT_RUN_PROGRAM_KEPT");
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(said, "after added kept\n");
}

TEST(RunProgram, AProgramEndedByASignalIsNamedWithIt) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(runProgram("sh", {"-c", "kill -TRAP $$"}));
  const auto report = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("ended by signal " + std::to_string(SIGTRAP)), std::string::npos) << report;
}

}  // namespace
}  // namespace kit::testing
