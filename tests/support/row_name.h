#pragma once
// Names the cases of a parameterised test after their rows, so that ctest
// lists them, and a failure reads, as the rule a case checks:
//
//   INSTANTIATE_TEST_SUITE_P(Keys, ToSnakeCaseTest, ::testing::Values(...),
//                            kit::testing::RowName());
//
// The row type has a `name` member; names must be unique within the suite.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kit::testing {

// The text as a test name: every character outside [A-Za-z0-9_] becomes '_'.
inline std::string testName(std::string_view text) {
  std::string name(text);
  for (char& c : name) {
    const bool allowed =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!allowed) c = '_';
  }
  return name;
}

struct RowName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return testName(info.param.name);
  }
};

}  // namespace kit::testing
