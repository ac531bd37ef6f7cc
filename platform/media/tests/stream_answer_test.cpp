// What a network video answer's Content-Range says, read only when it is
// well formed: a field read in part would place a body where its server
// did not put it, or take a length it never gave.

#include "platform/media/internal/stream_answer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/http/url.h"
#include "tests/support/row_name.h"

// A namespace of its own: the test files of a batch share a translation unit.
namespace platform::detail::answer {
namespace {

struct Row {
  std::string name;
  std::string contentRange;
  std::optional<std::uint64_t> first;
  std::optional<std::uint64_t> last;
  std::optional<std::uint64_t> rangeTotal;
  std::optional<std::uint64_t> unsatisfiedTotal;
};

class ContentRangeTest : public ::testing::TestWithParam<Row> {};

TEST_P(ContentRangeTest, ReadOnlyWhenWellFormed) {
  const auto& row = GetParam();
  const HTTPURLResponse response{
      *URL::fromString("http://127.0.0.1/clip.mp4"), 206, {{"Content-Range", row.contentRange}}};
  const auto answer = answerOf(response);
  EXPECT_TRUE(answer.rangeSent);
  EXPECT_EQ(answer.first, row.first);
  EXPECT_EQ(answer.last, row.last);
  EXPECT_EQ(answer.rangeTotal, row.rangeTotal);
  EXPECT_EQ(answer.unsatisfiedTotal, row.unsatisfiedTotal);
}

constexpr auto none = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Fields, ContentRangeTest,
    ::testing::Values(Row{"Range", "bytes 0-99/1000", 0, 99, 1000, none},
                      Row{"RangeOfAnUnknownTotal", "bytes 100-199/*", 100, 199, none, none},
                      Row{"Unsatisfied", "bytes */1000", none, none, none, 1000},
                      Row{"TotalWithJunk", "bytes 0-99/1000x", none, none, none, none},
                      Row{"TotalPast64Bits", "bytes 0-99/18446744073709551616", none, none, none,
                          none},
                      Row{"TotalMissing", "bytes 0-99/", none, none, none, none},
                      Row{"AnotherUnit", "items 0-99/1000", none, none, none, none},
                      Row{"UnsatisfiedWithJunk", "bytes */1000x", none, none, none, none}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::detail::answer
