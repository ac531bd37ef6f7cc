// The JSON and data helpers.

#include "Core/network/json_utilities.h"

#include <gtest/gtest.h>

#include <limits>

#include "Core/network/tests/network_test_support.h"
#include "platform/coding/tests/hostile_documents.h"

namespace core {
namespace {

struct RunRecord {
  std::string workflowRunId;
  std::optional<int> count;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("workflowRunId", &RunRecord::workflowRunId),
                      platform::field("count", &RunRecord::count)};
  }
};

TEST(JSONDecodeTest, TextIsReadWithSnakeCaseKeys) {
  EXPECT_EQ(jsonDecode<RunRecord>(R"({"workflow_run_id":"r-1"})").workflowRunId, "r-1");
  EXPECT_EQ(jsonDecode<RunRecord>(R"({"workflowRunId":"r-2","count":3})").count, 3);
}

// The error names where the text fails, never the text: tokens and personal
// data pass through here.
TEST(JSONDecodeTest, TextThatIsNotUTF8FailsAsCorruptedDataWithoutQuotingIt) {
  const std::string text = "{\"workflow_run_id\":\"secret-\xC3\x28\"}";
  try {
    jsonDecode<RunRecord>(text);
    FAIL() << "decoded";
  } catch (const platform::DecodingError& error) {
    EXPECT_EQ(error.kind(), platform::DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(error.context().debugDescription, "Invalid UTF-8 json at byte 27.");
    EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
    EXPECT_TRUE(error.context().codingPath.empty());
  }
}

TEST(JSONDecodeTest, UntypedDocumentsAndBytes) {
  const UntypedValue graph =
      UntypedMap{{"workflow_run_id", "r-3"}, {"count", NumberObject::integer(2)}};
  const RunRecord fromGraph =
      jsonDecode<RunRecord>(graph, platform::KeyDecodingStrategy::convertFromSnakeCase);
  EXPECT_EQ(fromGraph.workflowRunId, "r-3");
  EXPECT_EQ(fromGraph.count, 2);
  EXPECT_THROW(jsonDecode<RunRecord>(platform::Data::fromString("{"),
                                     platform::KeyDecodingStrategy::useDefaultKeys),
               JSONSerializationError);
}

TEST(JSONObjectTest, GivesAMapOnlyForObjects) {
  const auto object =
      jsonObject(RunRecord{"r", 1}, platform::KeyEncodingStrategy::convertToSnakeCase,
                 platform::OutputFormatting::none);
  ASSERT_TRUE(object.has_value());
  EXPECT_EQ(object->at("workflow_run_id"), UntypedValue("r"));
  EXPECT_EQ(object->at("count"), UntypedValue(NumberObject::integer(1)));
  EXPECT_EQ(jsonObject(std::vector<int>{1}, platform::KeyEncodingStrategy::useDefaultKeys,
                       platform::OutputFormatting::none),
            std::nullopt);
}

TEST(JSONSerializationTest, ReadsAndWritesUntypedDocuments) {
  const UntypedValue parsed = JSONSerialization::jsonObject(
      platform::Data::fromString(R"({"b":[true,1,2.5,null,"x/y"],"a":{"d":false,"c":-3}})"));
  EXPECT_EQ(sortedKeysData(parsed).toString(),
            R"({"a":{"c":-3,"d":false},"b":[true,1,2.5,null,"x\/y"]})");
  const auto& list = *parsed.get<UntypedMap>()->at("b").get<UntypedArray>();
  EXPECT_TRUE(list[0].get<NumberObject>()->isBooleanSingleton());
  EXPECT_FALSE(list[1].get<NumberObject>()->isBooleanSingleton());
  // Only objects and arrays at the top.
  EXPECT_THROW(JSONSerialization::jsonObject(platform::Data::fromString("3")),
               JSONSerializationError);
  EXPECT_THROW(sortedKeysData(UntypedValue("text")), JSONSerializationError);
}

TEST(JSONSerializationTest, RefusesTextNestedBeyondTheLimit) {
  using platform::testing::nestedDocument;
  for (const auto nesting :
       {platform::testing::Nesting::arrays, platform::testing::Nesting::objects}) {
    EXPECT_THROW(JSONSerialization::jsonObject(platform::Data::fromString(
                     nestedDocument(nesting, platform::testing::kHostileDepth))),
                 JSONSerializationError);
    EXPECT_NO_THROW(JSONSerialization::jsonObject(
        platform::Data::fromString(nestedDocument(nesting, platform::kMaxJSONNestingDepth))));
  }
}

TEST(JSONSerializationTest, OnlyJSONKindsAreValid) {
  EXPECT_TRUE(JSONSerialization::isValidJSONObject(UntypedMap{{"a", UntypedArray{1, 2.5, true}}}));
  EXPECT_TRUE(JSONSerialization::isValidJSONObject(UntypedArray{}));
  for (const UntypedValue& inside :
       {UntypedValue(platform::Date::now()), UntypedValue(platform::UUID()),
        UntypedValue(*platform::URL::fromString("https://x.test")),
        UntypedValue(OpaqueObject{"thing"}),
        UntypedValue(std::numeric_limits<double>::infinity())}) {
    EXPECT_FALSE(JSONSerialization::isValidJSONObject(UntypedMap{{"a", UntypedArray{inside}}}));
  }
  EXPECT_FALSE(JSONSerialization::isValidJSONObject(UntypedValue(std::int64_t{1})));
}

TEST(SizeInKBTest, RoundsDown) {
  for (const auto& [bytes, kilobytes] : std::vector<std::pair<std::size_t, int>>{
           {0, 0}, {1023, 0}, {1024, 1}, {2048, 2}, {3071, 2}}) {
    EXPECT_EQ(sizeInKB(platform::Data(std::vector<std::uint8_t>(bytes))), kilobytes) << bytes;
  }
}

std::string hex(const platform::Data& data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (auto byte : data.bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text;
}

TEST(HMACTest, MatchesTheStandardVectors) {
  EXPECT_EQ(hex(sha256(platform::Data::fromString("Hi There"),
                       platform::Data(std::vector<std::uint8_t>(20, 0x0b)))),
            "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  // A key longer than the block is hashed first.
  EXPECT_EQ(hex(sha256(platform::Data::fromString(
                           "Test Using Larger Than Block-Size Key - Hash Key First"),
                       platform::Data(std::vector<std::uint8_t>(131, 0xaa)))),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
  const auto data = platform::Data::fromString("message");
  EXPECT_EQ(sha256(data, std::string_view("key")),
            sha256Base64(data, platform::Data::fromString("key")));
  EXPECT_EQ(sha256(data, std::string_view("\xFF")), "");
}

}  // namespace
}  // namespace core
