// Encodings while the process or a thread exits, after the thread's kept
// memory may be gone: each point in a process of its own
// (tests/programs/encoding_at_exit.cpp), which must exit 0.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/row_name.h"
#include "tests/support/run_program.h"

namespace {

struct ExitPoint {
  const char* name;
};

class EncodingAtExit : public ::testing::TestWithParam<ExitPoint> {};

TEST_P(EncodingAtExit, WritesTheTextAndTheProcessExitsCleanly) {
  EXPECT_TRUE(kit::testing::runProgram(ENCODING_AT_EXIT_PROGRAM, {GetParam().name}));
}

INSTANTIATE_TEST_SUITE_P(Points, EncodingAtExit,
                         ::testing::Values(ExitPoint{"static-destructor"},
                                           ExitPoint{"atexit-handler"}, ExitPoint{"thread-local"},
                                           ExitPoint{"first-at-exit"}),
                         kit::testing::RowName());

}  // namespace
