// Builds API requests while the process exits, after the statics made since
// the first request are destroyed: each point in a process of its own
// (tests/programs/default_request_at_exit.cpp), which must exit 0.

#include <gtest/gtest.h>

#include "tests/support/row_name.h"
#include "tests/support/run_program.h"

namespace {

struct ExitPoint {
  const char* name;
};

class DefaultRequestAtExit : public ::testing::TestWithParam<ExitPoint> {};

TEST_P(DefaultRequestAtExit, KeepsTheBaseFieldsAndTheProcessExitsCleanly) {
  EXPECT_TRUE(kit::testing::runProgram(DEFAULT_REQUEST_AT_EXIT_PROGRAM, {GetParam().name}));
}

INSTANTIATE_TEST_SUITE_P(Points, DefaultRequestAtExit,
                         ::testing::Values(ExitPoint{"atexit-handler"},
                                           ExitPoint{"thread-at-exit"}),
                         kit::testing::RowName());

}  // namespace
