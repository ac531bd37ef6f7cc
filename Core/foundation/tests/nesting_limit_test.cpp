// Core's readers of outside text: nested beyond the limit, it is refused as
// corrupted data instead of overflowing the stack; at the limit, it reads.

#include <gtest/gtest.h>

#include <functional>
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

struct ReaderCase {
  std::string name;
  // Text of `depth` levels in all whose innermost levels have the shape.
  std::function<std::string(Nesting, int depth)> text;
  std::function<void(const std::string&)> read;
};

std::ostream& operator<<(std::ostream& out, const ReaderCase& c) {
  return out << c.name;
}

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

class CoreNestingTest : public ::testing::TestWithParam<std::tuple<ReaderCase, Nesting>> {
 protected:
  const ReaderCase& reader() const { return std::get<0>(GetParam()); }
  Nesting nesting() const { return std::get<1>(GetParam()); }
};

TEST_P(CoreNestingTest, ReadsAtTheLimit) {
  EXPECT_NO_THROW(reader().read(reader().text(nesting(), platform::kMaxJSONNestingDepth)));
}

TEST_P(CoreNestingTest, RefusesHostileDepthAsCorruptedData) {
  const std::string text = reader().text(nesting(), platform::testing::kHostileDepth);
  const auto error = platform::testing::decodingErrorOf([&] { reader().read(text); });
  EXPECT_EQ(error.kind(), platform::DecodingError::Kind::dataCorrupted) << error.what();
}

std::string whole(Nesting nesting, int depth) {
  return nestedDocument(nesting, depth);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, CoreNestingTest,
    ::testing::Combine(
        ::testing::Values(ReaderCase{"json", whole,
                                     [](const std::string& text) {
                                       (void)platform::JSONDecoder().decode<JSON>(text);
                                     }},
                          // As the network client reads the remote configuration, then
                          // as the kit reads its sections.
                          ReaderCase{"remoteConfiguration",
                                     [](Nesting n, int depth) {
                                       return R"({"module_overrides":{"m":)" +
                                              nestedDocument(n, depth - 2) + "}}";
                                     },
                                     [](const std::string& text) {
                                       (void)sdkConfigResponse(snakeDecoder().decode<JSON>(text));
                                     }},
                          ReaderCase{"untyped", whole,
                                     [](const std::string& text) {
                                       (void)platform::JSONDecoder().decode<Untyped>(text);
                                     }}),
        ::testing::Values(Nesting::arrays, Nesting::objects)),
    [](const auto& info) {
      return std::get<0>(info.param).name + "_" +
             platform::testing::toString(std::get<1>(info.param));
    });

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
