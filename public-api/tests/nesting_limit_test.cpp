// The public payload types read outside text: nested beyond the limit, it is
// refused as corrupted data instead of overflowing the stack; at the limit,
// it reads and writes back.

#include <gtest/gtest.h>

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

// Goes through reading and writing, since both have to cope with the nested value; the result is
// dropped, and an exception is the only sign of failure.
template <class T>
void roundTrip(const std::string& text) {
  (void)checks::encoded(checks::decoded<T>(text));
}

using checks::base64;

class PayloadNestingTest : public platform::testing::NestingTest {};

TEST_P(PayloadNestingTest, ReadsAndWritesAtTheLimit) {
  expectReadsAtTheLimit();
}

TEST_P(PayloadNestingTest, RefusesHostileDepthAsCorruptedData) {
  expectRefusesHostileDepth();
}

// A row holds a name, a builder and the round trip to run. The builders subtract the levels their
// own wrapper takes, so that the finished text, not the inserted part, has the requested depth.
INSTANTIATE_TEST_SUITE_P(
    Payloads, PayloadNestingTest,
    platform::testing::everyNesting({
        {"jsonAny", [](Nesting n, int depth) { return nestedDocument(n, depth); },
         roundTrip<JSONAny>},
        {"talvenConfiguration",
         [](Nesting n, int depth) {
           // The root object and configuration take two levels: for a depth of 10, c receives 8.
           return R"({"configuration":{"c":)" + nestedDocument(n, depth - 2) +
                  R"(},"task":{"taskDefinitionId":"d","taskId":"t"},"workflowRunId":"w"})";
         },
         roundTrip<Talven>},
        {"talvenParameters",
         [](Nesting n, int depth) {
           return R"({"sdkToken":"t","extra":)" + nestedDocument(n, depth - 1) + "}";
         },
         roundTrip<TalvenParameters>},
        {"classicParametersStep",
         [](Nesting n, int depth) {
           // The step travels as base64 text and is parsed as a document of its own, so its depth
           // counts from its own root and the levels of the outer set do not add to it. One level
           // goes to the step object.
           const std::string step =
               R"({"type":"welcome","extra":)" + nestedDocument(n, depth - 1) + "}";
           return R"({"sdkToken":"t","steps":[{"type":"welcome","value":")" + base64(step) +
                  R"("}]})";
         },
         roundTrip<ClassicParameters>},
    }),
    platform::testing::nestingCaseName);

TEST(JSONAnyNesting, RefusesAtThePathWhereTheLimitIsCrossed) {
  for (const auto nesting : {Nesting::arrays, Nesting::objects}) {
    // Arrays and objects are both tried because their coding paths consist of different elements,
    // indexes or keys.
    const std::string text = nestedDocument(nesting, platform::testing::kHostileDepth);
    platform::testing::expectRefusedAsTooDeep(
        checks::decodingErrorOf([&] { (void)checks::decoded<JSONAny>(text); }), nesting);
  }
}

}  // namespace
}  // namespace portica
