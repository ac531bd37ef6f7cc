/*
 * Pins the JSON form of the NFC module's input and output. A table of rows for the shared
 * ContractCoding suite covers key order, optional fields, number formatting and errors, and one
 * direct test decodes an input and reads its fields. The main trap is the required flag, whose
 * JSON key differs from its field name.
 */
#include "module-contracts/nfc_module.h"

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

using NfcInput = NfcNFCModuleInput;

// The smallest input JSON: the four keys that are not optional, in the order in which the contract
// writes them.
constexpr auto kRequiredOnly =
    R"({"documentType":"passport","issuingCountry":"GB","key":"k","required":true})";

std::vector<ContractCase> nfcCases() {
  // The first row fills the fields by position: 6 is canLength and 4 is pinLength. Numbers lose a
  // zero fraction, so pinLength 6.0 comes back as 6, which is why that row uses writesBack with
  // two texts. An empty challenge is kept as [] and is not treated as absent. The field
  // nfcModuleInputRequired travels as "required"; using the field name as the key leaves the real
  // key missing. The output ignores extra keys but insists on a text id.
  return {
      encodes(
          "everyFieldInOrder",
          NfcInput{std::vector<double>{1, 2, 3}, 6, "passport", "2019", true, "GB", "k", 4, false},
          R"({"aaChallenge":[1,2,3],"canLength":6,"documentType":"passport",)"
          R"("documentVersion":"2019","hasPin":true,"issuingCountry":"GB","key":"k",)"
          R"("pinLength":4,"required":false})"),
      encodes("requiredWithoutOptionals",
              NfcInput{std::nullopt, std::nullopt, "passport", std::nullopt, std::nullopt, "GB",
                       "k", std::nullopt, true},
              kRequiredOnly),
      writesBack<NfcInput>("lengthsAsIntegerAndFraction",
                           R"({"canLength":6,"documentType":"passport","issuingCountry":"GB",)"
                           R"("key":"k","pinLength":6.0,"required":true})",
                           R"({"canLength":6,"documentType":"passport","issuingCountry":"GB",)"
                           R"("key":"k","pinLength":6,"required":true})"),
      roundTrips<NfcInput>("emptyChallengeIsKept",
                           R"({"aaChallenge":[],"documentType":"passport","issuingCountry":"GB",)"
                           R"("key":"k","required":false})"),
      fails<NfcInput>("flagUnderItsFieldName",
                      R"({"documentType":"passport","issuingCountry":"GB","key":"k",)"
                      R"("nfcModuleInputRequired":true})",
                      "keyNotFound required"),
      fails<NfcInput>("flagAsString",
                      R"({"documentType":"passport","issuingCountry":"GB","key":"k",)"
                      R"("required":"true"})",
                      "typeMismatch required"),
      fails<NfcInput>("stringInChallenge",
                      R"({"aaChallenge":["a"],"documentType":"passport","issuingCountry":"GB",)"
                      R"("key":"k","required":true})",
                      "typeMismatch aaChallenge[0]"),
      fails<NfcInput>("nullKey",
                      R"({"documentType":"passport","issuingCountry":"GB","key":null,)"
                      R"("required":true})",
                      "valueNotFound key"),
      fails<NfcInput>("withoutIssuingCountry",
                      R"({"documentType":"passport","key":"k","required":true})",
                      "keyNotFound issuingCountry"),
      encodes("output", NfcNFCModuleOutput{"nfc-1"}, R"({"id":"nfc-1"})"),
      writesBack<NfcNFCModuleOutput>("outputWithExtraKeys", R"({"id":"nfc-1","chip":"ok"})",
                                     R"({"id":"nfc-1"})"),
      fails<NfcNFCModuleOutput>("emptyOutput", "{}", "keyNotFound id"),
      fails<NfcNFCModuleOutput>("outputWithNullId", R"({"id":null})", "valueNotFound id"),
      fails<NfcNFCModuleOutput>("outputWithNumericId", R"({"id":12})", "typeMismatch id"),
  };
}

INSTANTIATE_TEST_SUITE_P(Nfc, ContractCoding, ::testing::ValuesIn(nfcCases()),
                         kit::testing::RowName());

// Looks at the fields, where the table looks at texts: the "required" key must land in
// nfcModuleInputRequired, and 6 and 6.0 must give the same double.
TEST(NfcNFCModuleInputTest, RequiredFlagAndLengthsReachTheirFields) {
  const auto input = platform::JSONDecoder{}.decode<NfcNFCModuleInput>(
      R"({"canLength":6,"documentType":"passport","issuingCountry":"GB","key":"k",)"
      R"("pinLength":6.0,"required":true})");
  EXPECT_TRUE(input.nfcModuleInputRequired);
  // Two empty optionals are also equal, so this line alone would pass if neither length were read.
  // The next line rules that out by comparing with 6.0.
  EXPECT_EQ(input.canLength, input.pinLength);
  EXPECT_EQ(input.canLength, 6.0);
}

}  // namespace
}  // namespace covenary
