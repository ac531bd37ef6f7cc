/*
 * Pins down the execution result with its options and outputs, the empty payload types, and the
 * mapping between typed values and JSON. Tables of cases cover decoding failures and output
 * equality, while single tests cover the rest. The mapping tests pass an encoder and a decoder on
 * each call, because a value is first encoded with one and then decoded with the other, and the
 * key style of both decides the result.
 */
#include "Core/foundation/execution_result.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "Core/foundation/empty_payloads.h"
#include "Core/foundation/json_coders.h"
#include "Core/foundation/json_mapping.h"
#include "Core/foundation/tests/json_parsing.h"
#include "platform/coding/coding.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using Output = ExecutionResult::Output;
using ExitReason = ExecutionResult::ExitReason;

using test_support::parse;

TEST(ModuleOptionsTest, DecodesCompleteAndIgnoresOtherKeys) {
  const auto options =
      platform::JSONDecoder().decode<ModuleOptions>(R"({"complete": true, "extra": [1]})");
  EXPECT_TRUE(options.complete);
}

// One JSON text and the kind of decoding error it must cause.
struct OptionsFailureCase {
  std::string name;
  std::string json;
  platform::DecodingError::Kind kind;
};

class ModuleOptionsFailureTest : public ::testing::TestWithParam<OptionsFailureCase> {};

TEST_P(ModuleOptionsFailureTest, NothingIsDefaulted) {
  try {
    (void)platform::JSONDecoder().decode<ModuleOptions>(GetParam().json);
    // Reached when decoding succeeds. An exception of another type is not caught here and fails
    // the test as well.
    FAIL() << "expected a decoding error";
  } catch (const platform::DecodingError& error) {
    EXPECT_EQ(error.kind(), GetParam().kind);
  }
}

// A missing key and a null value are told apart: {} reports keyNotFound, a null reports
// valueNotFound. The number 1 and the text "true" are not converted to a boolean.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleOptionsFailureTest,
    ::testing::Values(OptionsFailureCase{"emptyObject", "{}",
                                         platform::DecodingError::Kind::keyNotFound},
                      OptionsFailureCase{"numberNotBoolean", R"({"complete": 1})",
                                         platform::DecodingError::Kind::typeMismatch},
                      OptionsFailureCase{"stringNotBoolean", R"({"complete": "true"})",
                                         platform::DecodingError::Kind::typeMismatch},
                      OptionsFailureCase{"null", R"({"complete": null})",
                                         platform::DecodingError::Kind::valueNotFound}),
    kit::testing::RowName());

// The flag must be written out when false, since decoding an object without it fails instead of
// assuming false.
TEST(ModuleOptionsTest, EncodesTheFlagEvenWhenFalse) {
  EXPECT_EQ(platform::JSONEncoder().encodeToString(ModuleOptions{false}), R"({"complete":false})");
}

struct OutputEqualityCase {
  std::string name;
  Output a;
  Output b;
  bool equal;
};

class OutputEqualityTest : public ::testing::TestWithParam<OutputEqualityCase> {};

TEST_P(OutputEqualityTest, ComparesCaseDataAndOptions) {
  const auto& c = GetParam();
  EXPECT_EQ(c.a == c.b, c.equal);
  // Checked both ways round, so an equality that favours its left side is caught.
  EXPECT_EQ(c.b == c.a, c.equal);
}

// The first row has the same keys in another order and must be equal. Each unequal row with two
// data outputs differs in one part, the flag or the JSON; the unsupported row holds the same JSON
// as its partner, so the case itself must count.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputEqualityTest,
    ::testing::Values(
        OutputEqualityCase{"sameData", Output::data(parse(R"({"a":1,"b":2})"), {true}),
                           Output::data(parse(R"({"b":2,"a":1})"), {true}), true},
        OutputEqualityCase{"differentComplete", Output::data(parse(R"({"a":1})"), {true}),
                           Output::data(parse(R"({"a":1})"), {false}), false},
        OutputEqualityCase{"differentData", Output::data(parse(R"({"a":1})"), {true}),
                           Output::data(parse(R"({"a":2})"), {true}), false},
        OutputEqualityCase{"unsupportedIsNeverData", Output::unsupported(parse(R"({"a":1})")),
                           Output::data(parse(R"({"a":1})"), {false}), false},
        OutputEqualityCase{"sameUnsupported", Output::unsupported(JSON("x")),
                           Output::unsupported(JSON("x")), true}),
    kit::testing::RowName());

TEST(ExecutionResultTest, CasesCarryTheirPayloads) {
  const auto exit = ExecutionResult::exit(ExitReason::consentDenied);
  // Asserted before std::get, which would throw if the variant held another alternative.
  ASSERT_NE(std::get_if<ExecutionResult::Exit>(&exit.value), nullptr);
  EXPECT_EQ(std::get<ExecutionResult::Exit>(exit.value).reason, ExitReason::consentDenied);

  const auto output = ExecutionResult::output(Output::data(JSON(1), {true}));
  ASSERT_NE(std::get_if<Output>(&output.value), nullptr);
  EXPECT_EQ(std::get<Output>(output.value), Output::data(JSON(1), {true}));

  EXPECT_TRUE(std::holds_alternative<ExecutionResult::Skip>(ExecutionResult::skip().value));

  // Three entries with one repeated leave two, which needs hashing and equality to agree on the
  // reasons.
  const std::unordered_set<ExitReason> reasons{ExitReason::userExit, ExitReason::userExit,
                                               ExitReason::requiredNfcNotCompleted};
  EXPECT_EQ(reasons.size(), 2u);
}

TEST(EmptyPayloadsTest, EncodeAsAnEmptyObject) {
  EXPECT_EQ(platform::JSONEncoder().encodeToString(EmptyOutput{}), "{}");
  EXPECT_EQ(platform::JSONEncoder().encodeToString(EmptyConfiguration{}), "{}");
}

TEST(EmptyPayloadsTest, DecodeFromAnything) {
  // Arrays, numbers, null, objects and strings all pass, so the decoder must not insist on an
  // object even though encoding writes one.
  for (const char* json : {"[1,2]", "5", "null", R"({"a":1})", "\"x\""}) {
    EXPECT_NO_THROW(platform::JSONDecoder().decode<EmptyInput>(json)) << json;
  }
}

// A sample with a two-word key, where the key styles differ, and an optional field that may be
// absent.
struct Typed {
  std::string documentType;
  std::optional<int> pages;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("documentType", &Typed::documentType),
                      platform::field("pages", &Typed::pages)};
  }
  bool operator==(const Typed&) const = default;
};

TEST(JSONMappingTest, EncoderSettingsDecideTheKeysOfTheJSON) {
  const Typed value{"passport", 2};
  // The plain decoder keeps keys as it finds them, so the snake case in the result comes from the
  // encoder; the plain encoder below leaves "documentType" alone.
  EXPECT_EQ(mapToJSON(value, snakeEncoder(), platform::JSONDecoder()),
            parse(R"({"document_type":"passport","pages":2})"));
  EXPECT_EQ(mapToJSON(value, platform::JSONEncoder(), platform::JSONDecoder()),
            parse(R"({"documentType":"passport","pages":2})"));
}

TEST(JSONMappingTest, RoundTripsThroughTheSnakeCaseCoders) {
  const JSON json = parse(R"({"document_type":"id_card"})");
  // The keys are in snake case already and the plain encoder keeps them; the decoder then matches
  // "document_type" to documentType. The absent "pages" becomes none and is no error.
  EXPECT_EQ(mapToCodable<Typed>(json, platform::JSONEncoder(), snakeDecoder()),
            (Typed{"id_card", std::nullopt}));
}

TEST(JSONMappingTest, DatesComeBackAsNumbers) {
  struct Stamped {
    platform::Date at;
    static constexpr auto codingFields() { return std::tuple{platform::field("at", &Stamped::at)}; }
  };
  // The date is encoded as its seconds since the reference date, and generic JSON has no date type
  // to turn the 5 back into.
  const auto json = mapToJSON(Stamped{platform::Date::fromTimeIntervalSinceReferenceDate(5)},
                              platform::JSONEncoder(), platform::JSONDecoder());
  EXPECT_EQ(json, parse(R"({"at":5})"));
}

TEST(JSONMappingTest, CoderErrorsPassOnUnchanged) {
  // The required documentType is missing, so the second step, decoding, fails.
  EXPECT_THROW(mapToCodable<Typed>(parse(R"({"pages":1})"), platform::JSONEncoder(),
                                   platform::JSONDecoder()),
               platform::DecodingError);
  // JSON has no form for NaN, so here the first step, encoding, fails.
  EXPECT_THROW(mapToJSON(JSON(std::nan("")), platform::JSONEncoder(), platform::JSONDecoder()),
               platform::EncodingError);
}

TEST(JSONMappingTest, AnyObjectMapsToAnEmptyConfiguration) {
  // The content is ignored whatever its depth; nested arrays and nulls must not make the decoding
  // fail.
  EXPECT_NO_THROW(mapToCodable<EmptyConfiguration>(
      parse(R"({"a":[1,{"b":null}]})"), platform::JSONEncoder(), platform::JSONDecoder()));
}

}  // namespace
}  // namespace core
