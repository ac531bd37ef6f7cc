// Reads through the shared URL session while the process exits, after the
// statics made since its first use are destroyed: each point in a process of
// its own (tests/programs/shared_session_at_exit.cpp), which must exit 0.

#include <gtest/gtest.h>

#include "tests/support/row_name.h"
#include "tests/support/run_program.h"

namespace {

struct ExitPoint {
  const char* name;
};

class SharedSessionAtExit : public ::testing::TestWithParam<ExitPoint> {};

TEST_P(SharedSessionAtExit, ReadsTheAnswerAndTheProcessExitsCleanly) {
  EXPECT_TRUE(kit::testing::runProgram(SHARED_SESSION_AT_EXIT_PROGRAM, {GetParam().name}));
}

INSTANTIATE_TEST_SUITE_P(Points, SharedSessionAtExit,
                         ::testing::Values(ExitPoint{"atexit-handler"},
                                           ExitPoint{"thread-at-exit"}),
                         kit::testing::RowName());

}  // namespace
