/*
 * Holds the shared test body for contract rows and its two text helpers. A row's optional
 * code-built value is compared with the input first; then the input is decoded and encoded again,
 * and either the JSON or the described error is compared with the expectation.
 */
#include "module-contracts/tests/contract_case.h"

#include <nlohmann/json.hpp>

namespace covenary::coding_test {

// A missing key is not part of the coding path, so it is appended: path "sides.front" and key "id"
// give "sides.front.id". With an empty path the key stands alone, without a leading dot.
std::string describe(const platform::DecodingError& error) {
  using Kind = platform::DecodingError::Kind;
  std::string kind;
  switch (error.kind()) {
    case Kind::typeMismatch:
      kind = "typeMismatch";
      break;
    case Kind::valueNotFound:
      kind = "valueNotFound";
      break;
    case Kind::keyNotFound:
      kind = "keyNotFound";
      break;
    case Kind::dataCorrupted:
      kind = "dataCorrupted";
      break;
  }
  const auto& path = error.context().codingPath;
  std::string location = path.description();
  if (error.key()) {
    location = path.empty() ? error.key()->stringValue : location + "." + error.key()->stringValue;
  }
  return kind + " " + location;
}

// Parsing and dumping removes differences in whitespace, while a different member order still
// fails the comparison.
std::string canonical(const std::string& json) {
  return nlohmann::ordered_json::parse(json).dump();
}

TEST_P(ContractCoding, DecodesAndEncodes) {
  const ContractCase& row = GetParam();
  if (row.encodeValue) {
    EXPECT_EQ(canonical(row.encodeValue()), canonical(row.input)) << "value built in code";
  }
  try {
    const std::string output = row.decodeAndEncode(row.input);
    if (row.expectFailure) {
      FAIL() << "decoded and wrote " << output << ", expected " << row.expected;
    }
    EXPECT_EQ(canonical(output), canonical(row.expected));
  } catch (const platform::DecodingError& error) {
    // FAIL() returns from the test, so an unexpected error is not compared with the expected JSON
    // as well.
    if (!row.expectFailure) FAIL() << "failed: " << error.what();
    EXPECT_EQ(describe(error), row.expected) << error.what();
  }
}

}  // namespace covenary::coding_test
