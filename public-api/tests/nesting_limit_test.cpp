// The public payload types read outside text: nested beyond the limit, it is
// refused as corrupted data instead of overflowing the stack; at the limit,
// it reads and writes back.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/coding/tests/hostile_documents.h"
#include "public-api/classic_parameters.h"
#include "public-api/json_any.h"
#include "public-api/talven.h"
#include "public-api/talven_parameters.h"
#include "public-api/tests/coding_checks.h"

namespace portica {
namespace {

using platform::testing::nestedDocument;
using platform::testing::Nesting;

struct PayloadCase {
  std::string name;
  // Text of `depth` levels in all whose innermost levels have the shape.
  std::function<std::string(Nesting, int depth)> text;
  // Decodes the text, then writes the value back.
  std::function<void(const std::string&)> roundTrip;
};

std::ostream& operator<<(std::ostream& out, const PayloadCase& c) {
  return out << c.name;
}

template <class T>
void roundTrip(const std::string& text) {
  (void)checks::encoded(checks::decoded<T>(text));
}

std::string base64(const std::string& text) {
  return platform::Data::fromString(text).base64EncodedString();
}

class PayloadNestingTest : public ::testing::TestWithParam<std::tuple<PayloadCase, Nesting>> {
 protected:
  const PayloadCase& payload() const { return std::get<0>(GetParam()); }
  Nesting nesting() const { return std::get<1>(GetParam()); }
};

TEST_P(PayloadNestingTest, ReadsAndWritesAtTheLimit) {
  EXPECT_NO_THROW(payload().roundTrip(payload().text(nesting(), platform::kMaxJSONNestingDepth)));
}

TEST_P(PayloadNestingTest, RefusesHostileDepthAsCorruptedData) {
  const std::string text = payload().text(nesting(), platform::testing::kHostileDepth);
  const auto error = checks::decodingErrorOf([&] { payload().roundTrip(text); });
  EXPECT_EQ(error.kind(), checks::Kind::dataCorrupted) << error.what();
}

INSTANTIATE_TEST_SUITE_P(
    Payloads, PayloadNestingTest,
    ::testing::Combine(
        ::testing::Values(
            PayloadCase{"jsonAny", [](Nesting n, int depth) { return nestedDocument(n, depth); },
                        roundTrip<JSONAny>},
            PayloadCase{"talvenConfiguration",
                        [](Nesting n, int depth) {
                          return R"({"configuration":{"c":)" + nestedDocument(n, depth - 2) +
                                 R"(},"task":{"taskDefinitionId":"d","taskId":"t"},)"
                                 R"("workflowRunId":"w"})";
                        },
                        roundTrip<Talven>},
            PayloadCase{"talvenParameters",
                        [](Nesting n, int depth) {
                          return R"({"sdkToken":"t","extra":)" + nestedDocument(n, depth - 1) + "}";
                        },
                        roundTrip<TalvenParameters>},
            PayloadCase{"classicParametersStep",
                        [](Nesting n, int depth) {
                          const std::string step =
                              R"({"type":"welcome","extra":)" + nestedDocument(n, depth - 1) + "}";
                          return R"({"sdkToken":"t","steps":[{"type":"welcome","value":")" +
                                 base64(step) + R"("}]})";
                        },
                        roundTrip<ClassicParameters>}),
        ::testing::Values(Nesting::arrays, Nesting::objects)),
    [](const auto& info) {
      return std::get<0>(info.param).name + "_" +
             platform::testing::toString(std::get<1>(info.param));
    });

TEST(JSONAnyNesting, RefusesAtThePathWhereTheLimitIsCrossed) {
  for (const auto nesting : {Nesting::arrays, Nesting::objects}) {
    const std::string text = nestedDocument(nesting, platform::testing::kHostileDepth);
    platform::testing::expectRefusedAsTooDeep(
        checks::decodingErrorOf([&] { (void)checks::decoded<JSONAny>(text); }), nesting);
  }
}

}  // namespace
}  // namespace portica
