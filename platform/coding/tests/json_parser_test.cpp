#include "platform/coding/json_parser.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/coding/coding.h"
#include "platform/coding/tests/coding_test_support.h"
#include "platform/coding/tests/hostile_documents.h"

namespace platform {
namespace {

using testing::decodingErrorOf;
using testing::Nesting;

struct Anything {
  static constexpr auto codingFields() { return std::tuple{}; }
};

// --- Nesting -------------------------------------------------------------------

class NestingLimitTest : public ::testing::TestWithParam<Nesting> {};

TEST_P(NestingLimitTest, TextAtTheLimitParses) {
  const std::string text = testing::nestedDocument(GetParam(), kMaxJSONNestingDepth);
  EXPECT_NO_THROW(parseJSON(text));
  EXPECT_NO_THROW(JSONDecoder().decode<Anything>(text));
}

TEST_P(NestingLimitTest, OneLevelMoreIsRefusedWhereItCrossesTheLimit) {
  const std::string text = testing::nestedDocument(GetParam(), kMaxJSONNestingDepth + 1);
  testing::expectRefusedAsTooDeep(decodingErrorOf([&] { parseJSON(text); }), GetParam());
}

TEST_P(NestingLimitTest, HostileDepthIsRefusedWithoutCrashing) {
  const std::string text = testing::nestedDocument(GetParam(), testing::kHostileDepth);
  testing::expectRefusedAsTooDeep(decodingErrorOf([&] { JSONDecoder().decode<Anything>(text); }),
                                  GetParam());
}

INSTANTIATE_TEST_SUITE_P(Shapes, NestingLimitTest,
                         ::testing::Values(Nesting::arrays, Nesting::objects),
                         [](const auto& info) { return testing::toString(info.param); });

TEST(NestingLimit, PathLeadsThroughMembersAndElementsToTheRefusedContainer) {
  // Three levels of object, array and object, then arrays down to one
  // level too many.
  const int arrays = kMaxJSONNestingDepth + 1 - 3;
  const std::string text =
      R"({"list":[1,{"inner":)" + std::string(arrays, '[') + std::string(arrays, ']') + "}]}";
  const auto error = decodingErrorOf([&] { parseJSON(text); });
  EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
  const auto keys = error.context().codingPath.keys();
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(kMaxJSONNestingDepth));
  EXPECT_EQ(keys[0].stringValue, "list");
  EXPECT_EQ(keys[1], CodingKey::index(1));
  EXPECT_EQ(keys[2].stringValue, "inner");
  EXPECT_EQ(keys.back(), CodingKey::index(0));
}

// --- Repeated keys, narrow and wide ---------------------------------------------

struct RepeatedKeyCase {
  std::string name;
  int members;  // distinct members before the repeated key
};

class RepeatedKeyTest : public ::testing::TestWithParam<RepeatedKeyCase> {};

// {"k0":0, ..., "k<n-1>":n-1, "k0":"last"}
std::string withFirstKeyRepeated(int members) {
  std::string text = testing::wideObject(members);
  text.pop_back();
  return text + R"(,"k0":"last"})";
}

TEST_P(RepeatedKeyTest, LastValueWinsInThePlaceOfTheFirst) {
  const int members = GetParam().members;
  const JsonValue document = parseJSON(withFirstKeyRepeated(members));
  const auto& object = document.get_ref<const JsonValue::object_t&>();
  ASSERT_EQ(object.size(), static_cast<std::size_t>(members));
  EXPECT_EQ(object.front().first, "k0");
  EXPECT_EQ(object.front().second, "last");
  EXPECT_EQ(object.back().first, "k" + std::to_string(members - 1));
}

TEST_P(RepeatedKeyTest, KeyedContainersFindEveryMember) {
  const int members = GetParam().members;
  JSONDecoder().withRoot(withFirstKeyRepeated(members), [&](const Decoder& decoder) {
    const auto object = decoder.container();
    EXPECT_EQ(object.decode<std::string>("k0"), "last");
    for (int i = 1; i < members; ++i) {
      EXPECT_EQ(object.decode<int>("k" + std::to_string(i)), i);
    }
    EXPECT_FALSE(object.contains("k" + std::to_string(members)));
  });
}

TEST_P(RepeatedKeyTest, SnakeCaseKeysThatMeetKeepTheLastMember) {
  // "k_0" and "k0" convert to one key; the later member wins.
  const int members = GetParam().members;
  std::string text = testing::wideObject(members);
  text.pop_back();
  text += R"(,"k_1":"converted"})";
  JSONDecoder decoder;
  decoder.keyDecodingStrategy = KeyDecodingStrategy::convertFromSnakeCase;
  decoder.withRoot(text, [&](const Decoder& root) {
    // Looked up before and after the keys are listed: a lookup in a narrow
    // object matches keys without converting them all.
    const auto object = root.container();
    EXPECT_EQ(object.decode<std::string>("k1"), "converted");
    EXPECT_FALSE(object.contains("k_1"));
    EXPECT_EQ(object.allKeys().size(), static_cast<std::size_t>(members));
    EXPECT_EQ(object.decode<std::string>("k1"), "converted");
    EXPECT_EQ(object.decode<int>("k" + std::to_string(members - 1)), members - 1);
  });
}

INSTANTIATE_TEST_SUITE_P(Widths, RepeatedKeyTest,
                         ::testing::Values(RepeatedKeyCase{"narrow", 3},
                                           RepeatedKeyCase{"wide", 200}),
                         [](const auto& info) { return info.param.name; });

// --- Width ------------------------------------------------------------------------

// Linear cost is what keeps this fast: searching members one by one, as
// nlohmann's ordered_json does on insert and as a scanning keyed container
// does per key and when merging snake-case keys, takes minutes at this width
// (each of the three about N^2/2 = 2e10 key comparisons); indexed, it takes
// about a second (several under the address sanitizer). No time is
// measured: a quadratic regression shows as a test that hangs.
constexpr int kWideMembers = 200'000;

TEST(WideObject, ParsesAndFindsEveryMemberByKey) {
  JSONDecoder decoder;
  decoder.keyDecodingStrategy = KeyDecodingStrategy::convertFromSnakeCase;
  decoder.withRoot(testing::wideObject(kWideMembers), [](const Decoder& root) {
    const auto object = root.container();
    long long sum = 0;
    for (const auto& key : object.allKeys()) sum += object.decode<int>(key);
    EXPECT_EQ(sum, static_cast<long long>(kWideMembers) * (kWideMembers - 1) / 2);
  });
}

}  // namespace
}  // namespace platform
