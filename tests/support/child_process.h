#pragma once
// Runs the current test case again, alone, in a fresh process of the test
// program: for a case that needs a process nothing ran in before it (a
// display of its own), or one that reads its environment as it loads
// (GLib reads G_DEBUG once). The child is bounded as every program a test
// runs is (runProgram): one that hangs is killed with what it started, and
// the case fails instead of hanging; its output follows once it ended.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace kit::testing {

// Set in the child: the case is the one that runs for real.
inline constexpr const char* kCaseAloneMark = "KIT_CASE_IN_A_PROCESS_OF_ITS_OWN";

inline bool inAProcessOfItsOwn() {
  return std::getenv(kCaseAloneMark) != nullptr;
}

// Whether the current case passed alone in a fresh process of this
// program, each "NAME=value" of `settings` set there.
inline bool passesInAProcessOfItsOwn(const std::vector<std::string>& settings = {}) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::vector<std::string> environment{std::string(kCaseAloneMark) + "=1"};
  environment.insert(environment.end(), settings.begin(), settings.end());
  return runProgramWith("/proc/self/exe", {"--gtest_filter=" + name}, environment);
}

}  // namespace kit::testing
