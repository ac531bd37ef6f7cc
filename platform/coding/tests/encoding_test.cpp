/*
 * Pins the text JSONEncoder writes for numbers, strings, structs, maps, optionals, dates and
 * UUIDs, and the errors it raises for values it cannot write. Expected results are mostly whole
 * documents compared byte for byte, so a change in member order, spacing or escaping fails here.
 * Tests of options set fields on one encoder and encode again, so a call must read the settings
 * current at that moment. Number cases also go back through JSONDecoder, and one UUID test forks
 * to compare random values across two processes.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/coding/coding.h"
#include "platform/coding/tests/coding_test_support.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

using testing::encodingErrorOf;

std::string encoded(double value) {
  return JSONEncoder().encodeToString(value);
}

struct NumberCase {
  std::string name;
  double value;
  std::string text;
};

class NumberTextTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextTest, WritesTheShortestExactText) {
  EXPECT_EQ(encoded(GetParam().value), GetParam().text);
  // And the text reads back as the same double.
  EXPECT_EQ(JSONDecoder().decode<double>(GetParam().text), GetParam().value);
}

// Integral doubles lose their fraction (2.0 gives 2), and a third needs only 16 digits to read
// back exactly.
INSTANTIATE_TEST_SUITE_P(
    Numbers, NumberTextTest,
    ::testing::Values(NumberCase{"IntegralPositive", 2.0, "2"},
                      NumberCase{"IntegralNegative", -3.0, "-3"}, NumberCase{"Zero", 0.0, "0"},
                      NumberCase{"OneTenth", 0.1, "0.1"}, NumberCase{"ExactFraction", 1.5, "1.5"},
                      NumberCase{"OneThird", 1.0 / 3.0, "0.3333333333333333"},
                      NumberCase{"Huge", 1e300, "1e+300"},
                      NumberCase{"SmallestSubnormal", 5e-324, "5e-324"},
                      NumberCase{"ManyDigits", 123456789.125, "123456789.125"}),
    kit::testing::RowName());

TEST(Encoding, IntegersKeepEveryDigit) {
  // This is 2^53 + 1, which no double can hold: a detour through double would write
  // 9007199254740992.
  EXPECT_EQ(JSONEncoder().encodeToString(std::int64_t{9007199254740993}), "9007199254740993");
  EXPECT_EQ(JSONEncoder().encodeToString(std::numeric_limits<std::int64_t>::min()),
            "-9223372036854775808");
  // Above the int64 maximum, so the value must stay unsigned all the way to the text.
  EXPECT_EQ(JSONEncoder().encodeToString(std::numeric_limits<std::uint64_t>::max()),
            "18446744073709551615");
  // The shortest text is chosen for the float itself; widened to double first, it would come out
  // as 0.10000000149011612.
  EXPECT_EQ(JSONEncoder().encodeToString(0.1f), "0.1");
}

TEST(Encoding, NonFiniteNumbersFailWithInvalidValueAtTheirPath) {
  // The map iterates in key order, so the NaN at a[1] is met before the infinity under "b".
  const std::map<std::string, std::vector<double>> values{
      {"a", {1.0, std::nan("")}}, {"b", {std::numeric_limits<double>::infinity()}}};
  auto error = encodingErrorOf([&] { JSONEncoder().encodeToString(values); });
  EXPECT_EQ(error.context().codingPath.description(), "a[1]");
  // NaN compares unequal to itself, so the rejected value is checked with isnan. The any_cast also
  // requires that the error carries a double.
  EXPECT_TRUE(std::isnan(std::any_cast<double>(error.value())));
  auto infinity = encodingErrorOf(
      [] { JSONEncoder().encodeToString(-std::numeric_limits<double>::infinity()); });
  EXPECT_EQ(infinity.context().debugDescription, "Unable to encode infinity directly in JSON.");
}

TEST(Encoding, StringsEscapeAsJsonRequires) {
  EXPECT_EQ(JSONEncoder().encodeToString(std::string("a\"b\\c\n\t\x01/é")),
            "\"a\\\"b\\\\c\\n\\t\\u0001\\/é\"");
  JSONEncoder encoder;
  encoder.outputFormatting = OutputFormatting::withoutEscapingSlashes;
  EXPECT_EQ(encoder.encodeToString(std::string("https://x/y")), "\"https://x/y\"");
  // A broken UTF-8 sequence never makes invalid JSON.
  EXPECT_EQ(JSONEncoder().encodeToString(std::string("a\xC3")), "\"a\xEF\xBF\xBD\"");
}

// The fields are declared out of alphabetical order, so declaration order and sortedKeys give
// different texts.
struct Sample {
  std::string zeta;
  std::vector<int> alpha;
  std::map<std::string, bool> middle;
  std::optional<int> absent;
  static constexpr auto codingFields() {
    return std::tuple{field("zeta", &Sample::zeta), field("alpha", &Sample::alpha),
                      field("middle", &Sample::middle), field("absent", &Sample::absent)};
  }
};

TEST(Encoding, OutputFormatting) {
  const Sample sample{"z", {1, 2}, {{"b", true}, {"a", false}}, std::nullopt};
  // Without options, members follow codingFields and the empty optional is left out. "a" precedes
  // "b" only because std::map already sorts its keys.
  EXPECT_EQ(JSONEncoder().encodeToString(sample),
            R"({"zeta":"z","alpha":[1,2],"middle":{"a":false,"b":true}})");
  JSONEncoder encoder;
  encoder.outputFormatting = OutputFormatting::sortedKeys | OutputFormatting::prettyPrinted;
  EXPECT_EQ(encoder.encodeToString(sample),
            "{\n"
            "  \"alpha\" : [\n"
            "    1,\n"
            "    2\n"
            "  ],\n"
            "  \"middle\" : {\n"
            "    \"a\" : false,\n"
            "    \"b\" : true\n"
            "  },\n"
            "  \"zeta\" : \"z\"\n"
            "}");
  // Empty arrays and objects stay on one line even when pretty-printed.
  EXPECT_EQ(encoder.encodeToString(Sample{}),
            "{\n  \"alpha\" : [],\n  \"middle\" : {},\n  \"zeta\" : \"\"\n}");
}

TEST(Encoding, DataUuidAndOptionals) {
  // Four bytes make one full Base64 group of three and one byte over, hence the two padding signs.
  EXPECT_EQ(JSONEncoder().encodeToString(Data::fromString("hi!?")), R"("aGkhPw==")");
  const auto uuid = *UUID::fromString("123e4567-e89b-12d3-a456-426614174000");
  EXPECT_EQ(JSONEncoder().encodeToString(uuid), R"("123E4567-E89B-12D3-A456-426614174000")");
  // In an array an empty optional becomes null, which keeps the positions of later elements; as a
  // struct field it is omitted.
  EXPECT_EQ(JSONEncoder().encodeToString(std::vector<std::optional<int>>{1, std::nullopt}),
            "[1,null]");
}

TEST(Encoding, RandomUuidsAreVersionFourAndDistinct) {
  const UUID a, b;
  EXPECT_NE(a, b);
  // In the 8-4-4-4-12 layout, index 14 (8 + 1 + 4 + 1) is the first digit of the third group,
  // which holds the version.
  EXPECT_EQ(a.uuidString()[14], '4');
  EXPECT_EQ(UUID::fromString(a.uuidString()), a);
}

// Identifiers come from a per-thread pool of random bytes: a forked child
// must not repeat what its parent hands out next.
TEST(Encoding, RandomUuidsOfAForkedChildDifferFromItsParents) {
  const UUID before;  // fills this thread's pool
  // This name hides the pipe function, and `read` below hides another, so the system calls need
  // their leading `::`.
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child reports only through the pipe and its exit status, and leaves by _exit so that it
  // neither runs the remaining tests nor flushes output buffers copied from the parent.
  if (child == 0) {
    const auto text = UUID().uuidString();
    const bool written = ::write(pipe[1], text.data(), text.size()) == 36;
    ::_exit(written ? 0 : 1);
  }
  ::close(pipe[1]);
  std::string fromChild(36, '\0');
  std::size_t read = 0;
  // A read may return fewer than 36 bytes. The parent has closed its own write end, so a child
  // that dies early ends the loop with 0 instead of blocking it.
  while (read < fromChild.size()) {
    const ssize_t count = ::read(pipe[0], fromChild.data() + read, fromChild.size() - read);
    if (count <= 0) break;
    read += static_cast<std::size_t>(count);
  }
  ::close(pipe[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Needed before the comparisons: if the child wrote nothing, fromChild would still be zero bytes
  // and differ from any UUID text.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Drawn after the fork, from the same pool state the child inherited, so a pool reused unchanged
  // would give both processes the same UUID.
  const UUID inParent;
  EXPECT_NE(fromChild, inParent.uuidString());
  EXPECT_NE(fromChild, before.uuidString());
}

// Both nested containers are opened before the root gains 100 members and are written to
// afterwards, so they must survive the root's storage growing. Their members keep the places where
// they were opened, ahead of "k0".
TEST(Encoding, ContainersStayValidWhileTheirParentGrows) {
  struct Tree {
    void encode(Encoder& encoder) const {
      auto root = encoder.container();
      auto first = root.nestedContainer("first");
      auto list = root.nestedUnkeyedContainer("list");
      for (int i = 0; i < 100; ++i) root.encode("k" + std::to_string(i), i);
      first.encode("late", true);
      for (int i = 0; i < 3; ++i) list.nestedContainer().encode("i", i);
      root.encode("k5", "again");  // a repeated key keeps the last value in place
    }
  };
  const std::string text = JSONEncoder().encodeToString(Tree{});
  EXPECT_TRUE(
      text.starts_with(R"({"first":{"late":true},"list":[{"i":0},{"i":1},{"i":2}],"k0":0,)"))
      << text;
  EXPECT_NE(text.find(R"("k4":4,"k5":"again","k6":6)"), std::string::npos);
}

// A value that never asks the encoder for a container leaves no document to write, which must be
// an error and not empty text.
TEST(Encoding, TopLevelValueMustEncodeSomething) {
  struct Nothing {
    void encode(Encoder&) const {}
  };
  auto error = encodingErrorOf([] { JSONEncoder().encodeToString(Nothing{}); });
  EXPECT_EQ(error.context().debugDescription, "Top-level value did not encode any values.");
}

// Names from codingFields are converted, but map keys are data and keep their spelling, so
// "camelKey" stays as it is.
TEST(Encoding, SnakeCaseStrategyConvertsObjectKeysButNotMaps) {
  struct Payload {
    std::string customerUserHash;
    std::map<std::string, int> counts;
    static constexpr auto codingFields() {
      return std::tuple{field("customerUserHash", &Payload::customerUserHash),
                        field("counts", &Payload::counts)};
    }
  };
  JSONEncoder encoder;
  encoder.keyEncodingStrategy = KeyEncodingStrategy::convertToSnakeCase;
  EXPECT_EQ(encoder.encodeToString(Payload{"h", {{"camelKey", 1}}}),
            R"({"customer_user_hash":"h","counts":{"camelKey":1}})");
}

TEST(Encoding, DateStrategies) {
  // The reference date is the start of 2001 in UTC, 978307200 seconds after 1970, so this date is
  // 978307201.5 in Unix time.
  const Date date = Date::fromTimeIntervalSinceReferenceDate(1.5);
  JSONEncoder encoder;
  EXPECT_EQ(encoder.encodeToString(date), "1.5");
  encoder.dateEncodingStrategy = DateEncodingStrategy::secondsSince1970();
  EXPECT_EQ(encoder.encodeToString(date), "978307201.5");
  encoder.dateEncodingStrategy = DateEncodingStrategy::millisecondsSince1970();
  EXPECT_EQ(encoder.encodeToString(date), "978307201500");
  encoder.dateEncodingStrategy = DateEncodingStrategy::iso8601();
  // The ISO 8601 text has whole seconds, so the half second is dropped.
  EXPECT_EQ(encoder.encodeToString(date), R"("2001-01-01T00:00:01Z")");
  encoder.dateEncodingStrategy =
      DateEncodingStrategy::formatted(DateFormatter("yyyy-MM-dd", TimeZone::fixed(-3600)));
  // One hour behind UTC, the moment still falls on the last day of 2000.
  EXPECT_EQ(encoder.encodeToString(date), R"("2000-12-31")");
  encoder.dateEncodingStrategy = DateEncodingStrategy::custom(
      [](Date d, Encoder& e) { e.singleValueContainer().encode(d.timeIntervalSince1970() > 0); });
  // The custom function runs for a date inside an array, and the value it writes takes that
  // element's place.
  EXPECT_EQ(encoder.encodeToString(std::vector<Date>{date}), "[true]");
}

}  // namespace
}  // namespace platform
