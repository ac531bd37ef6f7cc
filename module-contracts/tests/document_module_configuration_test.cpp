/*
 * Pins the JSON form of the document module configuration and of the selection types used with it.
 * Two tables, one for the configuration and one for selections, run through the shared
 * ContractCoding test, covering what is written, what is dropped and where a failure is located. A
 * last test decodes a configuration and reads its members, which keeps unset and empty lists
 * apart.
 */
#include "module-contracts/document_module_configuration.h"

#include <gtest/gtest.h>

#include <vector>

#include "module-contracts/document_selection.h"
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

using DocumentConfiguration = DocumentModuleConfiguration;
using DocumentSelections = std::vector<DocumentSelection>;

// Every member of the configuration is optional, so an empty object is valid and null counts as
// absent. Fields are decoded in the order of the contract and not in that of the JSON: in
// firstFailingFieldIsReported both values are bad and nfcPolicy comes first in the text, yet the
// error names captureType. Anyone who reorders the contract's fields changes which error is
// reported.
std::vector<ContractCase> documentConfigurationCases() {
  // The first row fills the structs by position, so its values follow the order in which the
  // members are declared. A selection holds type, issuing country, all-countries flag and id; the
  // unset ones are left out, which is why the excluded passport writes only documentType and
  // issuingCountry. Page counts may be fractions, as 1.5 shows. Raw values are case-sensitive and
  // differ in style: nfcPolicyRequired is written "Required", while the capture type video is
  // written in lower case.
  return {
      encodes(
          "everyField",
          DocumentConfiguration{
              true, DocumentCaptureType::video, false,
              std::vector<DocumentCustomDocument>{{"GB", "c-1", 2, "Back side", "Club card"}},
              DocumentFilter{DocumentSelections{
                                 {DocumentTypeEnum::passport, "FR", std::nullopt, std::nullopt}},
                             std::vector<DocumentFilterExtend>{{"DE", "e-1", 1.5, "Sub", "Title"}},
                             DocumentSelections{
                                 {DocumentTypeEnum::drivingLicence, std::nullopt, true, "d-1"}}},
              true, DocumentNFCPolicy::nfcPolicyRequired, false},
          R"({"allowModuleFinishViaBackend":true,"captureType":"video",)"
          R"("classifyDocument":false,"customDocuments":[{"country":"GB","id":"c-1",)"
          R"("pages":2,"subTitle":"Back side","title":"Club card"}],"filter":{"exclude":)"
          R"([{"documentType":"passport","issuingCountry":"FR"}],"extend":[{"country":"DE",)"
          R"("id":"e-1","pages":1.5,"subTitle":"Sub","title":"Title"}],"include":)"
          R"([{"documentType":"driving_licence","allCountries":true,"id":"d-1"}]},)"
          R"("hideCountrySelection":true,"nfcPolicy":"Required","uploadFallback":false})"),
      encodes("noFieldIsEmptyObject", DocumentConfiguration{}, "{}"),
      writesBack<DocumentConfiguration>("nullsAreAbsent",
                                        R"({"allowModuleFinishViaBackend":null,"captureType":null,)"
                                        R"("customDocuments":null,"filter":null,"nfcPolicy":null})",
                                        "{}"),
      writesBack<DocumentConfiguration>("unknownKeyBesideFilterIsDropped",
                                        R"({"filter":{},"theme":"dark"})", R"({"filter":{}})"),
      roundTrips<DocumentConfiguration>("nfcPolicyOptional", R"({"nfcPolicy":"Optional"})"),
      roundTrips<DocumentConfiguration>("nfcPolicyDisabled", R"({"nfcPolicy":"Disabled"})"),
      fails<DocumentConfiguration>("nfcPolicyInLowerCase", R"({"nfcPolicy":"optional"})",
                                   "dataCorrupted nfcPolicy"),
      fails<DocumentConfiguration>("captureTypeCapitalised", R"({"captureType":"Video"})",
                                   "dataCorrupted captureType"),
      fails<DocumentConfiguration>("captureTypeAsNumber", R"({"captureType":1})",
                                   "typeMismatch captureType"),
      fails<DocumentConfiguration>("switchAsString", R"({"uploadFallback":"true"})",
                                   "typeMismatch uploadFallback"),
      fails<DocumentConfiguration>("firstFailingFieldIsReported",
                                   R"({"nfcPolicy":"never","captureType":"Video"})",
                                   "dataCorrupted captureType"),
      roundTrips<DocumentConfiguration>("emptyIncludeIsKept", R"({"filter":{"include":[]}})"),
      roundTrips<DocumentConfiguration>("filterWithoutLists", R"({"filter":{}})"),
      fails<DocumentConfiguration>("filterAsArray", R"({"filter":[]})", "typeMismatch filter"),
      roundTrips<DocumentConfiguration>("selectionWithOnlyType",
                                        R"({"filter":{"include":[{"documentType":"passport"}]}})"),
      roundTrips<DocumentConfiguration>(
          "genericSelection", R"({"filter":{"include":[{"documentType":"generic_document",)"
                              R"("id":"g-1"}]}})"),
      fails<DocumentConfiguration>("selectionWithoutType",
                                   R"({"filter":{"exclude":[{"issuingCountry":"GB"}]}})",
                                   "keyNotFound filter.exclude[0].documentType"),
      fails<DocumentConfiguration>("selectionWithUnknownType",
                                   R"({"filter":{"include":[{"documentType":"passport"},)"
                                   R"({"documentType":"visa"}]}})",
                                   "dataCorrupted filter.include[1].documentType"),
      roundTrips<DocumentConfiguration>("pagesAsInteger",
                                        R"({"customDocuments":[{"country":"GB","id":"c","pages":3,)"
                                        R"("subTitle":"","title":"t"}]})"),
      fails<DocumentConfiguration>("pagesAsString",
                                   R"({"customDocuments":[{"country":"GB","id":"c","pages":"3",)"
                                   R"("subTitle":"","title":"t"}]})",
                                   "typeMismatch customDocuments[0].pages"),
      fails<DocumentConfiguration>("subtitleKeyWithLowerCaseT",
                                   R"({"customDocuments":[{"country":"GB","id":"c","pages":1,)"
                                   R"("subtitle":"s","title":"t"}]})",
                                   "keyNotFound customDocuments[0].subTitle"),
      fails<DocumentConfiguration>("extendEntryWithNullTitle",
                                   R"({"filter":{"extend":[{"country":"GB","id":"c","pages":1,)"
                                   R"("subTitle":"s","title":null}]}})",
                                   "valueNotFound filter.extend[0].title"),
  };
}

// Rows are built by the function when GoogleTest expands the parameters, and one row becomes one
// test, so a failing row does not stop the others.
INSTANTIATE_TEST_SUITE_P(DocumentModuleConfiguration, ContractCoding,
                         ::testing::ValuesIn(documentConfigurationCases()),
                         kit::testing::RowName());

// DocumentSelection accepts combinations that the narrower types refuse. It can carry a country,
// the flag and an id together, and it also takes generic_document. The narrower types enforce
// their rules through the enum used for the type and through required members: the country and
// all-countries selections reject generic_document, and the generic selection rejects passport.
std::vector<ContractCase> documentSelectionCases() {
  // The member order is part of what is checked, since the comparison keeps it:
  // DocumentAllSelection writes allCountries before documentType, whereas DocumentSelection writes
  // documentType first. In the filter row the empty exclude list is written as [] and the unset
  // include list is left out. An empty subTitle is a valid value, but a missing pages member is an
  // error.
  return {
      roundTrips<DocumentSelection>("selectionKeepsAnyCombination",
                                    R"({"documentType":"national_identity_card",)"
                                    R"("issuingCountry":"ES","allCountries":false,"id":"x"})"),
      roundTrips<DocumentSelection>("selectionTakesGenericDocument",
                                    R"({"documentType":"generic_document"})"),
      encodes("countrySelection", DocumentCountrySelection{DocumentType::residencePermit, "IT"},
              R"({"documentType":"residence_permit","issuingCountry":"IT"})"),
      fails<DocumentCountrySelection>("countrySelectionRefusesGenericDocument",
                                      R"({"documentType":"generic_document",)"
                                      R"("issuingCountry":"IT"})",
                                      "dataCorrupted documentType"),
      fails<DocumentCountrySelection>("countrySelectionNeedsCountry",
                                      R"({"documentType":"passport"})",
                                      "keyNotFound issuingCountry"),
      encodes("allSelectionWritesFlagFirst", DocumentAllSelection{true, DocumentType::passportCard},
              R"({"allCountries":true,"documentType":"passport_card"})"),
      fails<DocumentAllSelection>("allSelectionRefusesGenericDocument",
                                  R"({"allCountries":true,"documentType":"generic_document"})",
                                  "dataCorrupted documentType"),
      fails<DocumentAllSelection>("allSelectionNeedsFlag", R"({"documentType":"passport"})",
                                  "keyNotFound allCountries"),
      encodes("genericSelection",
              DocumentGenericSelection{DocumentTypeGeneric::genericDocument, "g-7"},
              R"({"documentType":"generic_document","id":"g-7"})"),
      fails<DocumentGenericSelection>("genericSelectionRefusesPassport",
                                      R"({"documentType":"passport","id":"g-7"})",
                                      "dataCorrupted documentType"),
      encodes("selectionFilter",
              DocumentSelectionFilter{
                  DocumentSelections{},
                  std::vector<DocumentSelectionFilterExtend>{{"NL", "s-1", 4, "Sub", "Card"}},
                  std::nullopt},
              R"({"exclude":[],"extend":[{"country":"NL","id":"s-1","pages":4,)"
              R"("subTitle":"Sub","title":"Card"}]})"),
      encodes("genericDocumentType", DocumentGenericDocumentType{"PL", "t-1", 1, "", "Permit"},
              R"({"country":"PL","id":"t-1","pages":1,"subTitle":"","title":"Permit"})"),
      fails<DocumentGenericDocumentType>("genericDocumentTypeNeedsPages",
                                         R"({"country":"PL","id":"t-1","subTitle":"",)"
                                         R"("title":"Permit"})",
                                         "keyNotFound pages"),
  };
}

// This second prefix is needed because both tables feed the same suite. The row name
// genericSelection occurs in each table, and only the prefix keeps the two resulting tests apart.
INSTANTIATE_TEST_SUITE_P(DocumentSelection, ContractCoding,
                         ::testing::ValuesIn(documentSelectionCases()), kit::testing::RowName());

// Reads the decoded members themselves, so a mistake in decoding cannot be hidden by a matching
// one in encoding. The input lists nfcPolicy before captureType, unlike the encoded form, because
// the order of members in the input must not matter.
TEST(DocumentModuleConfigurationTest, DecodedValuesReachTheirFields) {
  const auto configuration = platform::JSONDecoder{}.decode<DocumentModuleConfiguration>(
      R"({"nfcPolicy":"Optional","captureType":"photo","customDocuments":[{"country":"GB",)"
      R"("id":"c","pages":3,"subTitle":"s","title":"t"}],"filter":{"include":[]}})");
  // Both enum members are optionals; an unset one would compare unequal to the constant, so no
  // separate presence check is needed.
  EXPECT_EQ(configuration.nfcPolicy, DocumentNFCPolicy::nfcPolicyOptional);
  EXPECT_EQ(configuration.captureType, DocumentCaptureType::photo);
  // The assertions stop the test before an unset optional is dereferenced or front() is called on
  // an empty vector, either of which would be undefined behaviour.
  ASSERT_TRUE(configuration.customDocuments.has_value());
  ASSERT_EQ(configuration.customDocuments->size(), 1u);
  // The JSON integer 3 is compared as a double because pages is not limited to whole numbers.
  EXPECT_EQ(configuration.customDocuments->front().pages, 3.0);
  ASSERT_TRUE(configuration.filter.has_value());
  // An include list given as [] must be present and empty, while the exclude list that was not
  // mentioned must be unset. Code that treats the two alike would lose the difference that the
  // round trip emptyIncludeIsKept relies on.
  ASSERT_TRUE(configuration.filter->include.has_value());
  EXPECT_TRUE(configuration.filter->include->empty());
  EXPECT_FALSE(configuration.filter->exclude.has_value());
  // A member missing from the JSON stays unset and does not turn into false, so a reader can tell
  // "not given" from "switched off".
  EXPECT_FALSE(configuration.allowModuleFinishViaBackend.has_value());
}

}  // namespace
}  // namespace covenary
