/*
 * Pins the JSON form of the document feature flags, whose keys are snake_case while the C++
 * members are camelCase. The rows run through the shared ContractCoding test and cover the
 * required list, the optional flags, ignored keys and failure locations. A further test reads
 * decoded members directly, since a round trip only shows the text that is written back.
 */
#include "module-contracts/document_feature_flags.h"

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

// Only auto_capture_enabled_documents is required, and it must be a list: leaving it out gives
// keyNotFound, null gives valueNotFound. The other members are optional, and null for one of them
// reads as absent.
std::vector<ContractCase> featureFlagCases() {
  using Flags = DocumentFeatureFlags;
  // The flags in the first row are given by position and alternate between true and false, so two
  // neighbours that swapped keys would show up. An unknown key such as "enableUlmora" is dropped
  // without an error. The same spelling mistake on a required key does fail: "documentType" in an
  // element is ignored, and then "document_type" is reported as missing.
  return {
      encodes("everyFlag",
              Flags{{{"GB", "passport"}, {"FR", "national_identity_card"}},
                    1500,
                    true,
                    false,
                    true,
                    false,
                    true,
                    false,
                    true,
                    false,
                    3},
              R"({"auto_capture_enabled_documents":[{"country":"GB","document_type":"passport"},)"
              R"({"country":"FR","document_type":"national_identity_card"}],)"
              R"("auto_capture_timeout_ms":1500,"enable_auto_capture_doc_capture":true,)"
              R"("enable_iq_experiment":false,"enable_js_camera_doc_capture":true,)"
              R"("enable_locale_pre_selection":false,"enable_native_camera_fallback":true,)"
              R"("enable_passport_card":false,"enable_ulmora":true,)"
              R"("enable_ulmora_doc_selection":false,"max_total_retries":3})"),
      encodes("onlyTheListIsRequired", Flags{}, R"({"auto_capture_enabled_documents":[]})"),
      fails<Flags>("emptyObject", "{}", "keyNotFound auto_capture_enabled_documents"),
      fails<Flags>("nullList", R"({"auto_capture_enabled_documents":null})",
                   "valueNotFound auto_capture_enabled_documents"),
      writesBack<Flags>("camelCaseFlagIsIgnored",
                        R"({"auto_capture_enabled_documents":[],"enableUlmora":true})",
                        R"({"auto_capture_enabled_documents":[]})"),
      roundTrips<Flags>("ulmoraOn",
                        R"({"auto_capture_enabled_documents":[],"enable_ulmora":true})"),
      writesBack<Flags>("nullRetriesAreAbsent",
                        R"({"auto_capture_enabled_documents":[],"max_total_retries":null})",
                        R"({"auto_capture_enabled_documents":[]})"),
      roundTrips<Flags>("fractionalTimeout",
                        R"({"auto_capture_enabled_documents":[],"auto_capture_timeout_ms":2.5})"),
      fails<Flags>("timeoutAsString",
                   R"({"auto_capture_enabled_documents":[],"auto_capture_timeout_ms":"1500"})",
                   "typeMismatch auto_capture_timeout_ms"),
      fails<Flags>("elementWithCamelCaseType",
                   R"({"auto_capture_enabled_documents":[{"country":"GB",)"
                   R"("documentType":"passport"}]})",
                   "keyNotFound auto_capture_enabled_documents[0].document_type"),
      fails<Flags>("elementWithoutCountry",
                   R"({"auto_capture_enabled_documents":[{"document_type":"passport"}]})",
                   "keyNotFound auto_capture_enabled_documents[0].country"),
      encodes("enabledDocumentType", DocumentEnabledDocumentType{"IE", "anything"},
              R"({"country":"IE","document_type":"anything"})"),
      fails<DocumentEnabledDocumentType>("enabledDocumentTypeWithCamelCaseKey",
                                         R"({"country":"IE","documentType":"passport"})",
                                         "keyNotFound document_type"),
  };
}

// The prefix DocumentFeatureFlags marks these rows in the test names and must be unique among the
// instantiations of ContractCoding.
INSTANTIATE_TEST_SUITE_P(DocumentFeatureFlags, ContractCoding,
                         ::testing::ValuesIn(featureFlagCases()), kit::testing::RowName());

// JSON does not separate integers from fractions, so 1500 has to arrive in the double member as
// 1500.0; the row with 2.5 shows why the member is not an integer.
TEST(DocumentFeatureFlagsTest, IntegerTimeoutDecodesToEqualDouble) {
  const auto flags = platform::JSONDecoder{}.decode<DocumentFeatureFlags>(
      R"({"auto_capture_enabled_documents":[],"auto_capture_timeout_ms":1500,)"
      R"("enable_ulmora":true})");
  // Comparing an optional with a plain value also checks presence, because an unset optional
  // equals no value.
  EXPECT_EQ(flags.autoCaptureTimeoutMs, 1500.0);
  EXPECT_EQ(flags.enableUlmora, true);
  // Keys are matched whole: "enable_ulmora" must not fill the flag whose key merely begins the
  // same way.
  EXPECT_FALSE(flags.enableUlmoraDocSelection.has_value());
}

}  // namespace
}  // namespace covenary
