/*
 * Pins the names and the order of CaptureModule, whose raw values are the strings used in JSON.
 * One test compares the complete list, another shows that lookup by raw value takes exact text
 * only, and a table of rows runs single modules and lists of them through the shared
 * ContractCoding test. Renaming, adding or moving a module makes the list test fail.
 */
#include "module-contracts/capture_module.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "module-contracts/tests/contract_case.h"
#include "tests/support/row_name.h"

namespace covenary {
namespace {

using coding_test::ContractCase;
using coding_test::ContractCoding;

// A new module has to be entered at its alphabetical place in the expected list, and the count and
// the indices further down have to follow.
TEST(CaptureModuleTest, ListsAllModulesInAlphabeticalOrderWithTheirServerNames) {
  const std::vector<std::string> expected = {
      "advancedElectronicSignature",
      "authenticatePasskey",
      "biometricTokenRetrieval",
      "biometricTokenStorage",
      "complete",
      "consent",
      "crossDeviceConnect",
      "crossDeviceMobile",
      "document",
      "electronicId",
      "enrollPasskey",
      "error",
      "faceMotion",
      "facePhoto",
      "faceVideo",
      "ial2",
      "microsoftEntraIssueVerifiedCredential",
      "microsoftEntraIssueVerifiedCredentialCorvaneKyc",
      "microsoftEntraPresentVerifiedCredential",
      "nfc",
      "oneTimePassword",
      "permissions",
      "profileData",
      "proofOfAddress",
      "qualifiedElectronicSignature",
      "requestComplianceConsent",
      "requestDiatfConsent",
      "requestEvisaUk",
      "requestFaceBiometricsTelvo",
      "retry",
      "welcome",
  };
  // Collecting the raw values in case order lets one comparison check both spelling and order.
  std::vector<std::string> actual;
  for (CaptureModule module : platform::allCases<CaptureModule>()) {
    actual.emplace_back(platform::rawValue(module));
  }
  EXPECT_EQ(actual, expected);

  const auto captureModuleCases = platform::allCases<CaptureModule>();
  // The size is asserted first because the indexing below relies on it. With 31 cases the last
  // index is 30; nfc sits at 19, right after the last microsoftEntra case at 18, so a module
  // inserted before them shifts both.
  ASSERT_EQ(captureModuleCases.size(), 31u);
  EXPECT_EQ(captureModuleCases.front(), CaptureModule::advancedElectronicSignature);
  EXPECT_EQ(captureModuleCases.back(), CaptureModule::welcome);
  EXPECT_EQ(captureModuleCases[19], CaptureModule::nfc);
  EXPECT_EQ(captureModuleCases[18], CaptureModule::microsoftEntraPresentVerifiedCredential);
}

// An expected value of nullopt means that the text names no module.
struct RawValueRow {
  std::string text;
  std::optional<CaptureModule> expected;
};

TEST(CaptureModuleTest, ConstructionFromRawValueIsExact) {
  // Lookup neither folds case, trims blanks nor converts snake case: "faceVideo" is found,
  // "face_video" is not.
  const std::vector<RawValueRow> rows = {
      {"welcome", CaptureModule::welcome},
      {"Welcome", std::nullopt},
      {"WELCOME", std::nullopt},
      {" welcome", std::nullopt},
      {"welcome ", std::nullopt},
      {"", std::nullopt},
      {"faceVideo", CaptureModule::faceVideo},
      {"face_video", std::nullopt},
      {"nfc", CaptureModule::nfc},
      {"NFC", std::nullopt},
      {"microsoftEntraIssueVerifiedCredentialCorvaneKyc",
       CaptureModule::microsoftEntraIssueVerifiedCredentialCorvaneKyc},
      {"common", std::nullopt},
  };
  for (const auto& row : rows) {
    // The text is printed in quotes so that the blank in "welcome " or an empty text can be seen
    // in a failure.
    EXPECT_EQ(platform::fromRawValue<CaptureModule>(row.text), row.expected)
        << '"' << row.text << '"';
  }
}

// The failure kind depends on the JSON value: an unknown string is dataCorrupted, a number is
// typeMismatch and null is valueNotFound. In a list the location is the index, so "selfie" after
// "document" fails at [1] and no partial list is returned.
std::vector<ContractCase> captureModuleCases() {
  using coding_test::encodes;
  using coding_test::fails;
  using coding_test::roundTrips;
  using Modules = std::vector<CaptureModule>;
  return {
      encodes("nfcIsItsName", CaptureModule::nfc, R"("nfc")"),
      encodes("welcomeIsItsName", CaptureModule::welcome, R"("welcome")"),
      fails<CaptureModule>("upperCaseNfcIsNoModule", R"("NFC")", "dataCorrupted <root>"),
      fails<CaptureModule>("numberIsNoModule", "1", "typeMismatch <root>"),
      fails<CaptureModule>("nullIsNoModule", "null", "valueNotFound <root>"),
      encodes("listIsAnArrayOfNames",
              Modules{CaptureModule::document, CaptureModule::facePhoto, CaptureModule::nfc},
              R"(["document","facePhoto","nfc"])"),
      roundTrips<Modules>("emptyList", "[]"),
      fails<Modules>("oneUnknownNameFailsTheList", R"(["document","selfie"])", "dataCorrupted [1]"),
  };
}

INSTANTIATE_TEST_SUITE_P(CaptureModule, ContractCoding, ::testing::ValuesIn(captureModuleCases()),
                         kit::testing::RowName());

}  // namespace
}  // namespace covenary
