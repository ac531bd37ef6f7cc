/*
 * Pins the JSON form of the proof of address contracts. Four tables, for the configuration, the
 * separate selection types, the input and the output, feed the shared ContractCoding suite under
 * four prefixes, and a direct test checks the v5c document type in C++. The rows concentrate on
 * nesting: which levels may be absent, which may be empty, and which path an error reports.
 */
#include <gtest/gtest.h>

#include <vector>

#include "module-contracts/proof_of_address_module_configuration.h"
#include "module-contracts/proof_of_address_module_input.h"
#include "module-contracts/proof_of_address_module_output.h"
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

using AddressConfiguration = ProofOfAddressModuleConfiguration;
using AddressSelections = std::vector<ProofOfAddressSelection>;

std::vector<ContractCase> addressConfigurationCases() {
  // The filter has three states that must not merge: no filter writes no key, a filter without a
  // list writes {}, and a filter with an empty list writes "include":[]. A null is read as absent
  // and is not written back. A selection needs only its documentType. It may hold both a country
  // and allCountries true; the contract keeps both and does not choose between them. Errors point
  // at the exact entry: in selectionWithUpperCaseV5C the first entry is valid, so the path says
  // include[1].
  return {
      encodes("classicStepFilter",
              AddressConfiguration{ProofOfAddressFilter{AddressSelections{
                                       {ProofOfAddressType::gasBill, "GB", false},
                                       {ProofOfAddressType::utilityBill, std::nullopt, true}}},
                                   std::nullopt},
              R"({"filter":{"include":[{"documentType":"gas_bill","issuingCountry":"GB",)"
              R"("allCountries":false},{"documentType":"utility_bill","allCountries":true}]}})"),
      encodes("noFilter", AddressConfiguration{std::nullopt, true}, R"({"showIntro":true})"),
      encodes("filterWithoutList", AddressConfiguration{ProofOfAddressFilter{}, std::nullopt},
              R"({"filter":{}})"),
      encodes("filterWithEmptyList",
              AddressConfiguration{ProofOfAddressFilter{AddressSelections{}}, std::nullopt},
              R"({"filter":{"include":[]}})"),
      roundTrips<AddressConfiguration>("emptyConfiguration", "{}"),
      writesBack<AddressConfiguration>("nullFilter", R"({"filter":null,"showIntro":null})", "{}"),
      roundTrips<AddressConfiguration>("selectionWithOnlyType",
                                       R"({"filter":{"include":[{"documentType":"v5c"}]}})"),
      roundTrips<AddressConfiguration>("selectionKeepsCountryAndAllCountries",
                                       R"({"filter":{"include":[{"documentType":"bank_statement",)"
                                       R"("issuingCountry":"GB","allCountries":true}]}})"),
      fails<AddressConfiguration>("selectionWithCaseNameV5C",
                                  R"({"filter":{"include":[{"documentType":"v5C"}]}})",
                                  "dataCorrupted filter.include[0].documentType"),
      fails<AddressConfiguration>("selectionWithUpperCaseV5C",
                                  R"({"filter":{"include":[{"documentType":"gas_bill"},)"
                                  R"({"documentType":"V5C"}]}})",
                                  "dataCorrupted filter.include[1].documentType"),
      fails<AddressConfiguration>("selectionWithoutType",
                                  R"({"filter":{"include":[{"issuingCountry":"GB"}]}})",
                                  "keyNotFound filter.include[0].documentType"),
      fails<AddressConfiguration>("includeAsObject", R"({"filter":{"include":{}}})",
                                  "typeMismatch filter.include"),
  };
}

// All four tables drive the same ContractCoding suite, so each instantiation needs a prefix of its
// own in this file.
INSTANTIATE_TEST_SUITE_P(ProofOfAddressConfiguration, ContractCoding,
                         ::testing::ValuesIn(addressConfigurationCases()), kit::testing::RowName());

std::vector<ContractCase> addressSelectionCases() {
  // These two types make required what ProofOfAddressSelection leaves optional: the country in
  // one, the allCountries flag in the other. Key order differs as well. The general selection
  // writes allCountries last, while ProofOfAddressAllCountriesSelection writes it first, and its
  // C++ initializer follows that order: {false, bankStatement}.
  return {
      encodes("selectionFilter",
              ProofOfAddressSelectionFilter{
                  AddressSelections{{ProofOfAddressType::councilTax, std::nullopt, std::nullopt}}},
              R"({"include":[{"documentType":"council_tax"}]})"),
      encodes("countrySelection",
              ProofOfAddressCountrySelection{ProofOfAddressType::waterBill, "IE"},
              R"({"documentType":"water_bill","issuingCountry":"IE"})"),
      fails<ProofOfAddressCountrySelection>("countrySelectionWithoutCountry",
                                            R"({"documentType":"water_bill"})",
                                            "keyNotFound issuingCountry"),
      encodes("allCountriesSelectionWritesFlagFirst",
              ProofOfAddressAllCountriesSelection{false, ProofOfAddressType::bankStatement},
              R"({"allCountries":false,"documentType":"bank_statement"})"),
      fails<ProofOfAddressAllCountriesSelection>("allCountriesSelectionWithoutFlag",
                                                 R"({"documentType":"bank_statement"})",
                                                 "keyNotFound allCountries"),
  };
}

INSTANTIATE_TEST_SUITE_P(ProofOfAddressSelection, ContractCoding,
                         ::testing::ValuesIn(addressSelectionCases()), kit::testing::RowName());

std::vector<ContractCase> addressInputCases() {
  using Input = ProofOfAddressModuleInput;
  // Both preferences are optional, so an empty input writes {}. The type must still belong to
  // ProofOfAddressType when it is given: passport is a valid text for DocumentType but is refused
  // here.
  return {
      encodes("preferences", Input{"GB", ProofOfAddressType::v5C},
              R"({"preferredUserCountry":"GB","preferredUserDocumentType":"v5c"})"),
      encodes("noPreferences", Input{}, "{}"),
      fails<Input>("unknownPreferredType", R"({"preferredUserDocumentType":"passport"})",
                   "dataCorrupted preferredUserDocumentType"),
  };
}

INSTANTIATE_TEST_SUITE_P(ProofOfAddressInput, ContractCoding,
                         ::testing::ValuesIn(addressInputCases()), kit::testing::RowName());

std::vector<ContractCase> addressOutputCases() {
  using Output = ProofOfAddressModuleOutput;
  // Two fields are called type and follow different rules. The outer one is free text, so
  // "anything at all" survives. The one inside a side is an enumeration of back and front, so a
  // video side says "front" under the key front_video, and "front_video" as its value is refused.
  // The sides object is required but may be {}, since each side is optional. The key backVideo is
  // unknown and its side is dropped. ProofOfAddressIds has the same four keys without the outer
  // type.
  return {
      encodes("everySide",
              Output{ProofOfAddressSides{
                         ProofOfAddressSidesBack{"b", ProofOfAddressTypeEnum::back},
                         ProofOfAddressSidesBackVideo{"bv", std::nullopt},
                         ProofOfAddressSidesFront{"f", ProofOfAddressTypeEnum::front},
                         ProofOfAddressSidesFrontVideo{"fv", ProofOfAddressTypeEnum::front}},
                     "utility_bill"},
              R"({"sides":{"back":{"id":"b","type":"back"},"back_video":{"id":"bv"},)"
              R"("front":{"id":"f","type":"front"},"front_video":{"id":"fv","type":"front"}},)"
              R"("type":"utility_bill"})"),
      roundTrips<Output>("emptySides", R"({"sides":{},"type":"anything at all"})"),
      fails<Output>("withoutSides", R"({"type":"gas_bill"})", "keyNotFound sides"),
      fails<Output>("withoutType", R"({"sides":{}})", "keyNotFound type"),
      writesBack<Output>("camelCaseBackVideoIsIgnored",
                         R"({"sides":{"backVideo":{"id":"bv"}},"type":"gas_bill"})",
                         R"({"sides":{},"type":"gas_bill"})"),
      fails<Output>("sideTypeFrontVideo",
                    R"({"sides":{"front_video":{"id":"fv","type":"front_video"}},"type":"x"})",
                    "dataCorrupted sides.front_video.type"),
      fails<Output>("sideWithoutId", R"({"sides":{"back":{"type":"back"}},"type":"x"})",
                    "keyNotFound sides.back.id"),
      encodes("ids",
              ProofOfAddressIds{ProofOfAddressIdsBack{"b", std::nullopt},
                                ProofOfAddressIdsBackVideo{"bv", ProofOfAddressTypeEnum::back},
                                ProofOfAddressIdsFront{"f", std::nullopt},
                                ProofOfAddressIdsFrontVideo{"fv", std::nullopt}},
              R"({"back":{"id":"b"},"back_video":{"id":"bv","type":"back"},"front":{"id":"f"},)"
              R"("front_video":{"id":"fv"}})"),
      encodes("sideOutput", ProofOfAddressSideOutput{"s", ProofOfAddressTypeEnum::back},
              R"({"id":"s","type":"back"})"),
  };
}

// ValuesIn copies the rows into the generator, so passing the temporary vector returned by the
// function is fine.
INSTANTIATE_TEST_SUITE_P(ProofOfAddressOutput, ContractCoding,
                         ::testing::ValuesIn(addressOutputCases()), kit::testing::RowName());

// The C++ case is v5C, with a capital C, while the JSON text is v5c. Comparing the decoded case,
// not a text, shows that the lower case form reaches that very case.
TEST(ProofOfAddressTest, V5CTravelsInLowerCase) {
  const auto selection =
      platform::JSONDecoder{}.decode<ProofOfAddressSelection>(R"({"documentType":"v5c"})");
  EXPECT_EQ(selection.documentType, ProofOfAddressType::v5C);
  // Fields missing from the JSON stay without a value. For allCountries this keeps "not stated"
  // distinct from an explicit false.
  EXPECT_FALSE(selection.issuingCountry.has_value());
  EXPECT_FALSE(selection.allCountries.has_value());
}

}  // namespace
}  // namespace covenary
