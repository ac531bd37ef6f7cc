/*
 * Pins the JSON form of what the document module takes in and hands back, together with the types
 * for document sides and their ids. Three tables run through the shared ContractCoding test:
 * inputs, outputs and sides. A last test decodes an output and reads its members directly, to
 * check number conversion and which optionals stay unset.
 */
#include "module-contracts/document_module_output.h"

#include <gtest/gtest.h>

#include <vector>

#include "module-contracts/document_module_input.h"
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

// Only taskId is required, and an empty string satisfies it; absent, null and numeric ids fail
// with three different kinds. The preferred document type is plain text and not an enum, so
// "library_card" passes.
std::vector<ContractCase> documentInputCases() {
  using Input = DocumentModuleInput;
  // In the first row both preferences are nullopt and are therefore not written. An array at the
  // top level fails at "<root>", before any member is looked at.
  return {
      encodes("classicInputHasOnlyTaskId", Input{std::nullopt, std::nullopt, ""},
              R"({"taskId":""})"),
      encodes("preferences", Input{"GB", "passport", "task-1"},
              R"({"preferredUserCountry":"GB","preferredUserDocumentType":"passport",)"
              R"("taskId":"task-1"})"),
      roundTrips<Input>("preferredTypeIsFreeText",
                        R"({"preferredUserDocumentType":"library_card","taskId":"t"})"),
      writesBack<Input>("nullPreferencesAreAbsent",
                        R"({"preferredUserCountry":null,"preferredUserDocumentType":null,)"
                        R"("taskId":"t"})",
                        R"({"taskId":"t"})"),
      fails<Input>("withoutTaskId", R"({"preferredUserCountry":"GB"})", "keyNotFound taskId"),
      fails<Input>("nullTaskId", R"({"taskId":null})", "valueNotFound taskId"),
      fails<Input>("numericTaskId", R"({"taskId":7})", "typeMismatch taskId"),
      fails<Input>("notAnObject", R"(["t"])", "typeMismatch <root>"),
  };
}

// Several tables in this program use row names such as everyField; the prefix given here keeps
// their tests distinct.
INSTANTIATE_TEST_SUITE_P(DocumentModuleInput, ContractCoding,
                         ::testing::ValuesIn(documentInputCases()), kit::testing::RowName());

// The output requires documentType, issuingCountry and sides, and checks them in that order, so an
// empty object is reported as lacking documentType only. The sides object must be there but may be
// empty, and nfc may be missing; once nfc is present, its key is required.
std::vector<ContractCase> documentOutputCases() {
  using Output = DocumentModuleOutput;
  // The two video sides use the snake_case keys back_video and front_video among otherwise
  // camelCase keys; "backVideo" is ignored as unknown and the side is lost. An empty {} for a
  // side's type leaves it unset, so back_video writes only its id. Failure locations follow the
  // nesting: when front is complete and front_video has no id, the result is "keyNotFound
  // sides.front_video.id". Numbers are not taken as booleans, so hasPin with 1 is a typeMismatch.
  return {
      encodes("everyField",
              Output{"passport", "2019", "GB",
                     DocumentNFC{std::vector<double>{1, 2.5}, "123456", 6, true, "nfc-key", 4},
                     DocumentSides{DocumentSidesBack{"b", "back"}, DocumentSidesBackVideo{"bv", {}},
                                   DocumentSidesFront{"f", "front"},
                                   DocumentSidesFrontVideo{"fv", "video"}}},
              R"({"documentType":"passport","documentVersion":"2019","issuingCountry":"GB",)"
              R"("nfc":{"aaChallenge":[1,2.5],"can":"123456","canLength":6,"hasPin":true,)"
              R"("key":"nfc-key","pinLength":4},"sides":{"back":{"id":"b","type":"back"},)"
              R"("back_video":{"id":"bv"},"front":{"id":"f","type":"front"},)"
              R"("front_video":{"id":"fv","type":"video"}}})"),
      roundTrips<Output>("emptySides",
                         R"({"documentType":"passport","issuingCountry":"GB","sides":{}})"),
      roundTrips<Output>("documentTypeIsFreeText",
                         R"({"documentType":"library_card","issuingCountry":"GB","sides":{}})"),
      writesBack<Output>("nullNfcIsAbsent",
                         R"({"documentType":"passport","issuingCountry":"GB","nfc":null,)"
                         R"("sides":{}})",
                         R"({"documentType":"passport","issuingCountry":"GB","sides":{}})"),
      writesBack<Output>("camelCaseBackVideoIsIgnored",
                         R"({"documentType":"passport","issuingCountry":"GB",)"
                         R"("sides":{"backVideo":{"id":"bv"}}})",
                         R"({"documentType":"passport","issuingCountry":"GB","sides":{}})"),
      roundTrips<Output>("sideWithOnlyId", R"({"documentType":"passport","issuingCountry":"GB",)"
                                           R"("sides":{"front":{"id":"f"}}})"),
      roundTrips<Output>("nfcWithOnlyKey", R"({"documentType":"passport","issuingCountry":"GB",)"
                                           R"("nfc":{"key":"k"},"sides":{}})"),
      roundTrips<Output>("emptyChallenge", R"({"documentType":"passport","issuingCountry":"GB",)"
                                           R"("nfc":{"aaChallenge":[],"key":"k"},"sides":{}})"),
      fails<Output>("emptyObjectLacksDocumentTypeFirst", "{}", "keyNotFound documentType"),
      fails<Output>("withoutSides", R"({"documentType":"passport","issuingCountry":"GB"})",
                    "keyNotFound sides"),
      fails<Output>("nullIssuingCountry",
                    R"({"documentType":"passport","issuingCountry":null,"sides":{}})",
                    "valueNotFound issuingCountry"),
      fails<Output>("sidesAsArray",
                    R"({"documentType":"passport","issuingCountry":"GB",)"
                    R"("sides":[]})",
                    "typeMismatch sides"),
      fails<Output>("sideWithoutId",
                    R"({"documentType":"passport","issuingCountry":"GB",)"
                    R"("sides":{"front":{"id":"f"},"front_video":{"type":"video"}}})",
                    "keyNotFound sides.front_video.id"),
      fails<Output>("nfcWithoutKey",
                    R"({"documentType":"passport","issuingCountry":"GB",)"
                    R"("nfc":{"canLength":6},"sides":{}})",
                    "keyNotFound nfc.key"),
      fails<Output>("stringInChallenge",
                    R"({"documentType":"passport","issuingCountry":"GB",)"
                    R"("nfc":{"aaChallenge":[1,"2",3],"key":"k"},"sides":{}})",
                    "typeMismatch nfc.aaChallenge[1]"),
      fails<Output>("pinFlagAsNumber",
                    R"({"documentType":"passport","issuingCountry":"GB",)"
                    R"("nfc":{"hasPin":1,"key":"k"},"sides":{}})",
                    "typeMismatch nfc.hasPin"),
  };
}

// The rows copy their expected values in, so they do not depend on anything that outlives the
// function building them.
INSTANTIATE_TEST_SUITE_P(DocumentModuleOutput, ContractCoding,
                         ::testing::ValuesIn(documentOutputCases()), kit::testing::RowName());

// DocumentIds has the same four keys as the output's sides, again with snake_case for the video
// ones, and none of them is required. The type beside an id is free text, as "mp4" shows.
std::vector<ContractCase> sideCases() {
  // DocumentSide, in contrast, is a closed enum that takes "back" and "front" in exact lower case;
  // the key "front_video" is no value of it.
  return {
      encodes("ids",
              DocumentIds{DocumentIdsBack{"b", {}}, DocumentIdsBackVideo{"bv", {}},
                          DocumentIdsFront{"f", {}}, DocumentIdsFrontVideo{"fv", "mp4"}},
              R"({"back":{"id":"b"},"back_video":{"id":"bv"},"front":{"id":"f"},)"
              R"("front_video":{"id":"fv","type":"mp4"}})"),
      encodes("noIdsIsEmptyObject", DocumentIds{}, "{}"),
      writesBack<DocumentIds>("camelCaseFrontVideoIsIgnored", R"({"frontVideo":{"id":"fv"}})",
                              "{}"),
      encodes("sideOutput", DocumentSideOutput{"s-1", "front"}, R"({"id":"s-1","type":"front"})"),
      fails<DocumentSideOutput>("sideOutputWithNullId", R"({"id":null})", "valueNotFound id"),
      encodes("sideBack", DocumentSide::back, R"("back")"),
      encodes("sideFront", DocumentSide::front, R"("front")"),
      fails<DocumentSide>("sideCapitalised", R"("Front")", "dataCorrupted <root>"),
      fails<DocumentSide>("sideVideo", R"("front_video")", "dataCorrupted <root>"),
  };
}

// The prefix covers the id, side output and side enum rows together, since they share one table.
INSTANTIATE_TEST_SUITE_P(DocumentSides, ContractCoding, ::testing::ValuesIn(sideCases()),
                         kit::testing::RowName());

// Mixes 6 and 6.0 on purpose of comparison: both spellings must arrive as the same double.
TEST(DocumentModuleOutputTest, DecodedValuesReachTheirFields) {
  const auto output = platform::JSONDecoder{}.decode<DocumentModuleOutput>(
      R"({"documentType":"passport","issuingCountry":"GB","nfc":{"aaChallenge":[1,2,3],)"
      R"("canLength":6,"key":"k","pinLength":6.0},"sides":{"back_video":{"id":"bv"}}})");
  // Needed before the accesses through nfc-> below, which are undefined on an unset optional.
  ASSERT_TRUE(output.nfc.has_value());
  EXPECT_EQ(output.nfc->aaChallenge, (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(output.nfc->canLength, 6.0);
  // Two unset optionals would also compare equal, so this line proves something only together with
  // the check above that canLength holds 6.0.
  EXPECT_EQ(output.nfc->pinLength, output.nfc->canLength);
  EXPECT_FALSE(output.nfc->can.has_value());
  // Only back_video is given, so back must stay unset; the two sides are separate members and
  // neither stands in for the other.
  EXPECT_FALSE(output.sides.back.has_value());
  ASSERT_TRUE(output.sides.backVideo.has_value());
  EXPECT_EQ(output.sides.backVideo->id, "bv");
  // The side carries just an id, and its missing type must remain unset and not become an empty
  // string.
  EXPECT_FALSE(output.sides.backVideo->type.has_value());
  EXPECT_FALSE(output.documentVersion.has_value());
}

}  // namespace
}  // namespace covenary
