// Core's readers of outside text: nested beyond the limit, it is refused as
// corrupted data instead of overflowing the stack; at the limit, it reads.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Core/foundation/json.h"
#include "Core/foundation/json_coders.h"
#include "Core/foundation/untyped_decoding.h"
#include "Core/network/sdk_config_response.h"
#include "platform/coding/coding.h"
#include "platform/coding/tests/coding_test_support.h"
#include "platform/coding/tests/hostile_documents.h"

namespace core {
namespace {

using platform::testing::nestedDocument;
using platform::testing::Nesting;

// The untyped readers, as a type that decodes itself.
struct Untyped {
  static Untyped decode(const platform::Decoder& decoder) {
    try {
      auto list = decoder.unkeyedContainer();
      (void)decodeUntypedArray(list);
    } catch (const platform::DecodingError&) {
      (void)decodeUntypedMap(decoder.container());
    }
    return {};
  }
};

class CoreNestingTest : public platform::testing::NestingTest {};

TEST_P(CoreNestingTest, ReadsAtTheLimit) {
  expectReadsAtTheLimit();
}

TEST_P(CoreNestingTest, RefusesHostileDepthAsCorruptedData) {
  expectRefusesHostileDepth();
}

std::string whole(Nesting nesting, int depth) {
  return nestedDocument(nesting, depth);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, CoreNestingTest,
    platform::testing::everyNesting({
        {"json", whole,
         [](const std::string& text) { (void)platform::JSONDecoder().decode<JSON>(text); }},
        // As the network client reads the remote configuration, then as the
        // kit reads its sections.
        {"remoteConfiguration",
         [](Nesting n, int depth) {
           return R"({"module_overrides":{"m":)" + nestedDocument(n, depth - 2) + "}}";
         },
         [](const std::string& text) {
           (void)sdkConfigResponse(snakeDecoder().decode<JSON>(text));
         }},
        {"untyped", whole,
         [](const std::string& text) { (void)platform::JSONDecoder().decode<Untyped>(text); }},
    }),
    platform::testing::nestingCaseName);

TEST(CoreNesting, JSONIsRefusedAtThePathWhereTheLimitIsCrossed) {
  for (const auto nesting : {Nesting::arrays, Nesting::objects}) {
    const std::string text = nestedDocument(nesting, platform::testing::kHostileDepth);
    platform::testing::expectRefusedAsTooDeep(
        platform::testing::decodingErrorOf([&] { platform::JSONDecoder().decode<JSON>(text); }),
        nesting);
  }
}

// A value at the limit is as deep as any value read from outside can be:
// everything that walks it recursively must cope.
TEST(CoreNesting, ValueAtTheLimitCopiesComparesHashesWritesAndGoes) {
  for (const auto nesting : {Nesting::arrays, Nesting::objects}) {
    const std::string text = nestedDocument(nesting, platform::kMaxJSONNestingDepth);
    auto value = std::make_unique<JSON>(platform::JSONDecoder().decode<JSON>(text));
    const JSON reread =
        platform::JSONDecoder().decode<JSON>(platform::JSONEncoder().encodeToString(*value));
    EXPECT_EQ(*value, reread);
    EXPECT_EQ(value->hashValue(), reread.hashValue());
    EXPECT_EQ(value->deepMerging(reread), reread);
    value.reset();
  }
}

}  // namespace
}  // namespace core
