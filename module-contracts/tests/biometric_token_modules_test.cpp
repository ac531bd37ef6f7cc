/*
 * Pins the JSON form of the biometric token contracts, for storage as well as retrieval. A table
 * of rows goes through the shared ContractCoding test, which decodes a row's input, encodes the
 * result and compares either the JSON or the reported failure with the row. A separate test
 * decodes a retrieval output with snake-case key conversion switched on, which the table cannot do
 * because its rows use a default decoder.
 */
#include "module-contracts/biometric_token_modules.h"

#include <gtest/gtest.h>

#include <vector>

#include "module-contracts/tests/contract_case.h"
#include "tests/support/row_name.h"

namespace covenary {
namespace {

using coding_test::ContractCase;
using coding_test::ContractCoding;
using coding_test::encodes;
using coding_test::fails;
using coding_test::roundTrips;
using coding_test::writesBack;

using RetrievalOutput = std::vector<BiometricTokenRetrievalModuleOutputElement>;
using StorageTokens = std::vector<BiometricTokenStorageEncryptedBiometricToken>;
// The two constants belong to different enums but share the raw value "encrypted_biometric_token".
// In JSON a storage pair and a retrieval pair therefore look the same; only the C++ type tells
// them apart.
constexpr auto kRetrieval = BiometricTokenRetrievalType::encryptedBiometricToken;
constexpr auto kStorage = BiometricTokenStorageType::encryptedBiometricToken;

// The storage list is optional: unset is left out, empty is written as [], and null reads as
// unset, so it is gone after writing back. The retrieval output is a vector itself, so its error
// locations begin with an index: a null value in the second element gives "valueNotFound
// [1].value", while a single object in place of the array fails at "<root>". One bad element fails
// the whole array.
std::vector<ContractCase> biometricTokenCases() {
  return {
      encodes("storageInputWithTokens",
              BiometricTokenStorageModuleInput{
                  StorageTokens{{kStorage, "first"}, {kStorage, "second"}}},
              R"({"encryptedBiometricToken":[{"type":"encrypted_biometric_token",)"
              R"("value":"first"},{"type":"encrypted_biometric_token","value":"second"}]})"),
      encodes("storageInputWithoutList", BiometricTokenStorageModuleInput{}, "{}"),
      encodes("storageInputWithEmptyList", BiometricTokenStorageModuleInput{StorageTokens{}},
              R"({"encryptedBiometricToken":[]})"),
      writesBack<BiometricTokenStorageModuleInput>("storageInputWithNullList",
                                                   R"({"encryptedBiometricToken":null})", "{}"),
      fails<BiometricTokenStorageModuleInput>(
          "storageInputWithCamelCaseType",
          R"({"encryptedBiometricToken":[{"type":"encryptedBiometricToken","value":"v"}]})",
          "dataCorrupted encryptedBiometricToken[0].type"),
      fails<BiometricTokenStorageModuleInput>(
          "storageInputWithNumericValue",
          R"({"encryptedBiometricToken":[{"type":"encrypted_biometric_token","value":1}]})",
          "typeMismatch encryptedBiometricToken[0].value"),
      fails<BiometricTokenStorageModuleInput>("storageInputWithListAsObject",
                                              R"({"encryptedBiometricToken":{}})",
                                              "typeMismatch encryptedBiometricToken"),
      encodes("retrievalStorageShapedInput",
              BiometricTokenRetrievalBiometricTokenStorageModuleInput{
                  std::vector<BiometricTokenRetrievalEncryptedBiometricToken>{{kRetrieval, "v"}}},
              R"({"encryptedBiometricToken":[{"type":"encrypted_biometric_token","value":"v"}]})"),
      encodes("retrievalOutputIsABareArray", RetrievalOutput{{kRetrieval, "a"}, {kRetrieval, "b"}},
              R"([{"type":"encrypted_biometric_token","value":"a"},)"
              R"({"type":"encrypted_biometric_token","value":"b"}])"),
      roundTrips<RetrievalOutput>("emptyRetrievalOutput", "[]"),
      fails<RetrievalOutput>("singlePairIsNoRetrievalOutput",
                             R"({"type":"encrypted_biometric_token","value":"a"})",
                             "typeMismatch <root>"),
      fails<RetrievalOutput>("oneBadElementFailsTheOutput",
                             R"([{"type":"encrypted_biometric_token","value":"a"},)"
                             R"({"type":"encrypted_biometric_token","value":null}])",
                             "valueNotFound [1].value"),
      fails<RetrievalOutput>("elementWithoutType", R"([{"value":"a"}])", "keyNotFound [0].type"),
      encodes("retrievalPair", BiometricTokenRetrievalEncryptedBiometricTokenType{kRetrieval, "x"},
              R"({"type":"encrypted_biometric_token","value":"x"})"),
      encodes("storagePair", BiometricTokenStorageEncryptedBiometricTokenType{kStorage, "y"},
              R"({"type":"encrypted_biometric_token","value":"y"})"),
      fails<BiometricTokenStorageEncryptedBiometricTokenType>(
          "storagePairWithNullType", R"({"type":null,"value":"y"})", "valueNotFound type"),
  };
}

// The test body is the TEST_P in contract_case.cpp, which must be linked into the same binary for
// these rows to run.
INSTANTIATE_TEST_SUITE_P(BiometricToken, ContractCoding, ::testing::ValuesIn(biometricTokenCases()),
                         kit::testing::RowName());

// The strategy applies to keys and not to values. "type" and "value" contain no underscore, so
// they must come through unchanged, and the raw value "encrypted_biometric_token" must still match
// with its underscores in place.
TEST(BiometricTokenRetrievalTest, OutputDecodesWithSnakeCaseConversion) {
  platform::JSONDecoder decoder;
  decoder.keyDecodingStrategy = platform::KeyDecodingStrategy::convertFromSnakeCase;
  const auto output =
      decoder.decode<RetrievalOutput>(R"([{"type":"encrypted_biometric_token","value":"a"},)"
                                      R"({"type":"encrypted_biometric_token","value":"b"}])");
  // Ends the test on a wrong size, because the lines below index elements 0 and 1.
  ASSERT_EQ(output.size(), 2u);
  EXPECT_EQ(output[0].value, "a");
  EXPECT_EQ(output[1].value, "b");
  EXPECT_EQ(output[1].type, kRetrieval);
}

}  // namespace
}  // namespace covenary
