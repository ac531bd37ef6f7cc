// Packed numbers read everywhere as the array of number objects they stand
// for: equality, the JSON value, JSON text, decoding and the untyped helpers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/foundation/json.h"
#include "Core/foundation/map_keys.h"
#include "Core/foundation/untyped_bridging.h"
#include "Core/foundation/untyped_value.h"
#include "Core/network/json_serialization.h"
#include "platform/coding/json_decoder.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// What a page's array of the same numbers used to arrive as.
UntypedArray unpacked(const std::vector<double>& values) {
  // Builds the reference side of the comparisons. wholeOrReal picks the kind for each value, so
  // {1, 2.5, 3} becomes integer, real, integer, and packed numbers have to behave as if they had
  // made the same choice.
  UntypedArray array;
  for (const double value : values) array.emplace_back(NumberObject::wholeOrReal(value));
  return array;
}

std::string jsonText(const UntypedValue& value) {
  return JSONSerialization::data(value).toString();
}

struct PackedRow {
  std::string name;
  std::vector<double> values;
};

class PackedNumbersTest : public ::testing::TestWithParam<PackedRow> {};

TEST_P(PackedNumbersTest, ReadAsTheArrayOfNumberObjectsTheyStandFor) {
  const UntypedValue packed = UntypedNumbers{GetParam().values};
  const UntypedValue array = unpacked(GetParam().values);
  // Both orders are compared because the operands hold different kinds, and equality must not
  // depend on which one is on the left.
  EXPECT_EQ(packed, array);
  EXPECT_EQ(array, packed);
  EXPECT_EQ(JSON(packed), JSON(array));
  EXPECT_TRUE(JSONSerialization::isValidJSONObject(packed));
  EXPECT_EQ(jsonText(packed), jsonText(array));
  // A full round trip through text: the doubles must come back exactly, including 1e300 and -2.25.
  EXPECT_EQ(platform::JSONDecoder().decode<std::vector<double>>(JSONSerialization::data(packed)),
            GetParam().values);
  // Nested, as a page's media sits in its message.
  const UntypedValue inPacked = UntypedMap{{"bytes", packed}};
  const UntypedValue inArray = UntypedMap{{"bytes", array}};
  // Equality and serialisation must follow the same rule inside a map, not just for packed numbers
  // at the top level.
  EXPECT_EQ(inPacked, inArray);
  EXPECT_EQ(jsonText(inPacked), jsonText(inArray));
}

// The rows cross the points where a compact form might behave differently: the edges of a byte (0
// and 255, then 256 and -1), fractions, and whole values of 1e17, beyond 2^53 where a double stops
// holding every integer exactly.
INSTANTIATE_TEST_SUITE_P(Values, PackedNumbersTest,
                         ::testing::Values(PackedRow{"Bytes", {0, 1, 127, 255}},
                                           PackedRow{"OutOfByteRange", {256, -1}},
                                           PackedRow{"Reals", {0.5, -2.25, 1e300}},
                                           PackedRow{"WholeBeyondExactIntegers", {1e17, -1e17}},
                                           PackedRow{"One", {42}}),
                         kit::testing::RowName());

struct UnequalRow {
  std::string name;
  UntypedValue other;
};

class PackedNumbersUnequalTest : public ::testing::TestWithParam<UnequalRow> {};

// As an UntypedArray of number objects would be: kinds count, not only values.
TEST_P(PackedNumbersUnequalTest, DifferFromAnyOtherArray) {
  // Stands for integer 1, real 2.5, integer 3; the rows below depart from that in value, length or
  // kind.
  const UntypedValue packed = UntypedNumbers{{1, 2.5, 3}};
  EXPECT_NE(packed, GetParam().other);
  EXPECT_NE(GetParam().other, packed);
}

// Several rows hold numerically the same values in other kinds: real(1) for the integer 1, plain
// std::int64_t and double in place of NumberObject, or a JSON array. They must stay unequal,
// because packed numbers match what unpacked() would build and not whatever has the same numeric
// value.
INSTANTIATE_TEST_SUITE_P(
    Arrays, PackedNumbersUnequalTest,
    ::testing::Values(
        UnequalRow{"OtherNumber", unpacked({1, 2.5, 4})}, UnequalRow{"Shorter", unpacked({1, 2.5})},
        UnequalRow{"Longer", unpacked({1, 2.5, 3, 4})},
        UnequalRow{"BooleanForOne",
                   UntypedArray{NumberObject::boolean(true), NumberObject::real(2.5),
                                NumberObject::integer(3)}},
        UnequalRow{
            "RealForWholeNumber",
            UntypedArray{NumberObject::real(1), NumberObject::real(2.5), NumberObject::integer(3)}},
        UnequalRow{"NativeNumbers", UntypedArray{std::int64_t{1}, 2.5, std::int64_t{3}}},
        UnequalRow{"TextForNumber",
                   UntypedArray{"1", NumberObject::real(2.5), NumberObject::integer(3)}},
        UnequalRow{"OtherPacked", UntypedNumbers{{1, 2.5}}},
        UnequalRow{"JSONArray", JSON::Array{1, 2.5, 3}}),
    kit::testing::RowName());

TEST(PackedNumbersDecodingTest, IntegersAndBytesDecodeAsFromTheSameNumbersUnpacked) {
  const UntypedValue bytes = UntypedNumbers{{0, 7, 255}};
  const auto data = JSONSerialization::data(bytes);
  EXPECT_EQ(platform::JSONDecoder().decode<std::vector<std::uint8_t>>(data),
            (std::vector<std::uint8_t>{0, 7, 255}));
  EXPECT_EQ(platform::JSONDecoder().decode<std::vector<int>>(data), (std::vector<int>{0, 7, 255}));
  // What does not fit a byte fails as it does unpacked.
  for (const std::vector<double>& values : {std::vector<double>{256}, {-1}}) {
    // 256 and -1 lie just outside 0 to 255. Decoding must throw rather than wrap or clamp, in
    // packed and unpacked form alike.
    const auto text = JSONSerialization::data(UntypedNumbers{values});
    EXPECT_ANY_THROW(platform::JSONDecoder().decode<std::vector<std::uint8_t>>(text));
    EXPECT_ANY_THROW(platform::JSONDecoder().decode<std::vector<std::uint8_t>>(
        JSONSerialization::data(unpacked(values))));
  }
}

// JSON has no notation for NaN or infinity, so one such value spoils the whole array.
// isValidJSONObject lets a caller find out beforehand, while data() throws.
TEST(PackedNumbersDecodingTest, NumbersThatAreNoJSONMakeNoText) {
  for (const double bad : {std::nan(""), HUGE_VAL}) {
    const UntypedValue packed = UntypedNumbers{{1, bad}};
    EXPECT_FALSE(JSONSerialization::isValidJSONObject(packed));
    EXPECT_FALSE(JSONSerialization::isValidJSONObject(unpacked({1, bad})));
    EXPECT_ANY_THROW(JSONSerialization::data(packed));
  }
}

TEST(PackedNumbersHelpersTest, MapHelpersKeepThemPacked) {
  const UntypedMap map{{"bytes", UntypedNumbers{{1, 2}}}, {"flag", NumberObject::boolean(true)}};
  const auto keptPacked = [](const UntypedMap& result, const std::string& key) {
    // The kind is checked besides the value, since an unpacked array of the same numbers compares
    // equal and would hide that a helper had expanded it.
    return result.at(key).is<UntypedNumbers>() && result.at(key) == UntypedNumbers{{1, 2}};
  };
  EXPECT_TRUE(keptPacked(normalizingBooleans(map), "bytes"));
  EXPECT_TRUE(keptPacked(stringifyingDates(map), "bytes"));
  EXPECT_TRUE(keptPacked(mapKeys(map, [](const std::string& key) { return key + "!"; }), "bytes!"));
}

}  // namespace
}  // namespace core
