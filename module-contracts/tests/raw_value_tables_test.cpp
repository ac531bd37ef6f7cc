// The raw values of every enumeration and key table, in declaration order,
// and texts that must not be taken for one of them.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "module-contracts/covenary.h"
#include "tests/support/row_name.h"

namespace covenary {
namespace {

// One row for one enumeration. The enumeration type differs from row to row, so it is hidden
// behind two function objects that speak in strings; this lets a single test body serve them all.
struct RawValueTable {
  std::string name;
  // Order counts, because the whole list is compared with the declaration order.
  std::vector<std::string> expected;
  // Near misses that must be refused: another letter case, the C++ case name, or a text that
  // belongs to a neighbouring enumeration.
  std::vector<std::string> strangers;
  std::function<std::vector<std::string>()> rawValues;
  // The raw value of the case built from the text, or nothing.
  std::function<std::optional<std::string>(const std::string&)> roundTrip;
};

// gtest finds this overload through the row's namespace and prints the name in messages. Without
// it gtest would fall back to dumping the bytes of the struct.
void PrintTo(const RawValueTable& row, std::ostream* os) {
  *os << row.name;
}

// Builds the row for E. E cannot be deduced from the arguments, so each call names it, and the
// constraint rejects a type without raw values at compile time.
template <platform::RawValueEnum E>
RawValueTable table(std::string name, std::vector<std::string> expected,
                    std::vector<std::string> strangers) {
  // Neither lambda captures anything; E is fixed when the template is instantiated. Building a row
  // therefore makes no lookup, and the lookups run when the test calls them.
  return {std::move(name), std::move(expected), std::move(strangers),
          [] {
            std::vector<std::string> values;
            // The order of allCases is kept as it comes, and each raw value is copied into a
            // string of its own.
            for (E value : platform::allCases<E>()) values.emplace_back(platform::rawValue(value));
            return values;
          },
          [](const std::string& text) -> std::optional<std::string> {
            // Goes from text to case and back to text. A lookup that picked the wrong case would
            // return that case's text, so the difference shows up as a mismatch.
            if (auto value = platform::fromRawValue<E>(text)) {
              return std::string(platform::rawValue(*value));
            }
            return std::nullopt;
          }};
}

// Holds no state; it exists so that TEST_P can receive rows. The enumerations and the key tables
// both run through it.
class RawValues : public ::testing::TestWithParam<RawValueTable> {};

// The three checks catch different mistakes. The list comparison finds a case that is added,
// missing, renamed or moved. The loop over the expected texts finds a lookup that disagrees with
// the raw values. The loop over the strangers finds matching that has become too lenient, for
// example by ignoring letter case.
TEST_P(RawValues, AreExactAndInDeclarationOrder) {
  const RawValueTable& row = GetParam();
  EXPECT_EQ(row.rawValues(), row.expected);
  for (const auto& text : row.expected) EXPECT_EQ(row.roundTrip(text), text);
  // The compared values are only the result and nullopt, so the stranger is added to the message
  // to show which text was accepted.
  for (const auto& text : row.strangers) EXPECT_EQ(row.roundTrip(text), std::nullopt) << text;
}

// Several vocabularies look alike but are not interchangeable. DocumentTypeEnum includes
// generic_document, DocumentType does not, and DocumentTypeGeneric has nothing else.
// DocumentNFCPolicy is capitalised, so "required" is a stranger there. RetryReason uses snake case
// and RetryReasonEnum capitalised words, and their members differ too: the first has a selfie
// issue and no face issue, the second the reverse. The stranger with a leading space shows that
// texts are not trimmed. When a case is added, its text belongs here at its place in the
// declaration.
const std::vector<RawValueTable> kEnumerations = {
    table<DocumentTypeEnum>("DocumentTypeEnum",
                            {"driving_licence", "generic_document", "national_identity_card",
                             "passport", "passport_card", "residence_permit"},
                            {"drivingLicence", "Passport", ""}),
    table<DocumentType>("DocumentType",
                        {"driving_licence", "national_identity_card", "passport", "passport_card",
                         "residence_permit"},
                        {"generic_document"}),
    table<DocumentTypeGeneric>("DocumentTypeGeneric", {"generic_document"},
                               {"genericDocument", "passport"}),
    table<DocumentCaptureType>("DocumentCaptureType", {"photo", "video"}, {"Video", "PHOTO"}),
    table<DocumentNFCPolicy>("DocumentNFCPolicy", {"Disabled", "Optional", "Required"},
                             {"required", "optional", "disabled", "nfcPolicyRequired"}),
    table<DocumentSide>("DocumentSide", {"back", "front"}, {"Back", "back_video"}),
    table<FaceModuleVariant>("FaceModuleVariant", {"standard"}, {"video", "Standard"}),
    table<FaceVideoModuleVariant>("FaceVideoModuleVariant", {"video"}, {"standard", "Video"}),
    table<FaceMotionLivenessType>("FaceMotionLivenessType",
                                  {"four_random_head_turns", "passive", "two_head_turns"},
                                  {"fourRandomHeadTurns", "twoHeadTurns", "PASSIVE"}),
    table<FaceMotionType>("FaceMotionType", {"encrypted_biometric_token"},
                          {"encryptedBiometricToken"}),
    table<FaceMotionVariantType>("FaceMotionVariantType", {"motion"}, {"Motion", "video"}),
    table<ProofOfAddressType>("ProofOfAddressType",
                              {"accommodation_tenancy_certificate",
                               "address_certificate",
                               "bank_building_society_statement",
                               "bank_statement",
                               "benefit_letters",
                               "council_tax",
                               "electricity_bill",
                               "exchange_house_statement",
                               "gas_bill",
                               "general_letter",
                               "identity_document_with_address",
                               "insurance_statement",
                               "internet_bill",
                               "mobile_phone_bill",
                               "mortgage_statement",
                               "pension_property_statement_letter",
                               "phone_bill",
                               "utility_bill",
                               "v5c",
                               "water_bill"},
                              {"v5C", "V5C", "gasBill", "passport"}),
    table<ProofOfAddressTypeEnum>("ProofOfAddressTypeEnum", {"back", "front"},
                                  {"front_video", "Front"}),
    table<BiometricTokenRetrievalType>("BiometricTokenRetrievalType", {"encrypted_biometric_token"},
                                       {"encryptedBiometricToken", "ENCRYPTED_BIOMETRIC_TOKEN"}),
    table<BiometricTokenStorageType>("BiometricTokenStorageType", {"encrypted_biometric_token"},
                                     {"encryptedBiometricToken", " encrypted_biometric_token"}),
    table<RetryReason>(
        "RetryReason",
        {"custom", "expired_document", "failed_authentication", "generic_document_issue",
         "generic_proof_of_address_issue", "generic_selfie_issue", "unaccepted_document"},
        {"GenericSelfieIssue", "GenericFaceIssue", "generic_face_issue", "Custom"}),
    table<RetryReasonEnum>(
        "RetryReasonEnum",
        {"Custom", "ExpiredDocument", "FailedAuthentication", "GenericDocumentIssue",
         "GenericFaceIssue", "UnacceptedDocument"},
        {"GenericSelfieIssue", "generic_selfie_issue", "custom", "GenericProofOfAddressIssue"}),
    table<WelcomeVariant>("WelcomeVariant", {"classic", "talven"}, {"Classic", "workflow"}),
};

INSTANTIATE_TEST_SUITE_P(Enumerations, RawValues, ::testing::ValuesIn(kEnumerations),
                         kit::testing::RowName());

// Shared by the four structures that hold sides or ids. Both lists must stay above kKeyTables:
// variables of one source file are initialised from top to bottom, and the rows copy these while
// being built.
const std::vector<std::string> kSideKeys = {"back", "back_video", "front", "front_video"};
const std::vector<std::string> kSideStrangers = {"backVideo", "frontVideo", "Back"};

// CodingKeys enumerations have raw values as well, so the same builder serves them. Here the raw
// value is the JSON key itself, and changing one changes what the contract reads and writes. Most
// structures use snake case with the camel case field name as the stranger. NfcNFCModuleInput
// keeps camel case keys, and its strangers guard the one key that differs from its field,
// "required".
const std::vector<RawValueTable> kKeyTables = {
    table<DocumentSides::CodingKeys>("DocumentSides", kSideKeys, kSideStrangers),
    table<DocumentIds::CodingKeys>("DocumentIds", kSideKeys, kSideStrangers),
    table<ProofOfAddressSides::CodingKeys>("ProofOfAddressSides", kSideKeys, kSideStrangers),
    table<ProofOfAddressIds::CodingKeys>("ProofOfAddressIds", kSideKeys, kSideStrangers),
    table<DocumentFeatureFlags::CodingKeys>(
        "DocumentFeatureFlags",
        {"auto_capture_enabled_documents", "auto_capture_timeout_ms",
         "enable_auto_capture_doc_capture", "enable_iq_experiment", "enable_js_camera_doc_capture",
         "enable_locale_pre_selection", "enable_native_camera_fallback", "enable_passport_card",
         "enable_ulmora", "enable_ulmora_doc_selection", "max_total_retries"},
        {"enableUlmoraDocSelection", "enableUlmora", "autoCaptureEnabledDocuments"}),
    table<DocumentAutoCaptureEnabledDocument::CodingKeys>(
        "DocumentAutoCaptureEnabledDocument", {"country", "document_type"}, {"documentType"}),
    table<DocumentEnabledDocumentType::CodingKeys>("DocumentEnabledDocumentType",
                                                   {"country", "document_type"}, {"documentType"}),
    table<FaceFeatureFlags::CodingKeys>(
        "FaceFeatureFlags",
        {"enable_native_camera_fallback", "passive_signals_on_upload", "sign_upload"},
        {"signUpload"}),
    table<FaceVideoFeatureFlags::CodingKeys>("FaceVideoFeatureFlags",
                                             {"passive_signals_on_upload", "photo_capture_fallback",
                                              "sign_upload", "webm_mime_type_preference"},
                                             {"webmMimeTypePreference"}),
    table<FaceMotionFeatureFlags::CodingKeys>(
        "FaceMotionFeatureFlags",
        {"enable_devicemotion_permission", "image_quality", "min_eye_openness",
         "passive_signals_on_upload", "sign_upload", "snapshot_photo", "supported",
         "video_settings"},
        {"enable_device_motion_permission", "enableDevicemotionPermission", "imageQuality"}),
    table<FaceMotionImageQuality::CodingKeys>("FaceMotionImageQuality",
                                              {"blurriness_threshold", "brightness_threshold",
                                               "contrast_threshold", "framerate_threshold"},
                                              {"blurrinessThreshold"}),
    table<FaceMotionVideoSettings::CodingKeys>(
        "FaceMotionVideoSettings", {"webm_mime_type_preference"}, {"webmMimeTypePreference"}),
    table<NfcNFCModuleInput::CodingKeys>(
        "NfcNFCModuleInput",
        {"aaChallenge", "canLength", "documentType", "documentVersion", "hasPin", "issuingCountry",
         "key", "pinLength", "required"},
        {"nfcModuleInputRequired", "Required"}),
};

// The second prefix separates key tables from enumerations in the test names, although both use
// the same fixture.
INSTANTIATE_TEST_SUITE_P(KeyTables, RawValues, ::testing::ValuesIn(kKeyTables),
                         kit::testing::RowName());

// Ties single cases to their texts, which the tables cannot do because they see only strings. If
// frontVideo held "back_video" and backVideo held "front_video", with the two declarations swapped
// to match, the list would still be right, and only a check like this one would fail.
TEST(KeyTablesTest, KeysNameTheirFields) {
  EXPECT_EQ(platform::fromRawValue<DocumentSides::CodingKeys>("front_video"),
            DocumentSides::CodingKeys::frontVideo);
  EXPECT_EQ(platform::rawValue(DocumentIds::CodingKeys::backVideo), "back_video");
  EXPECT_EQ(platform::fromRawValue<ProofOfAddressSides::CodingKeys>("back_video"),
            ProofOfAddressSides::CodingKeys::backVideo);
  EXPECT_EQ(platform::fromRawValue<DocumentFeatureFlags::CodingKeys>("enable_ulmora_doc_selection"),
            DocumentFeatureFlags::CodingKeys::enableUlmoraDocSelection);
  // The case has a capital only at Device and Permission, matching the single word devicemotion in
  // the key.
  EXPECT_EQ(
      platform::fromRawValue<FaceMotionFeatureFlags::CodingKeys>("enable_devicemotion_permission"),
      FaceMotionFeatureFlags::CodingKeys::enableDevicemotionPermission);
  EXPECT_EQ(platform::rawValue(NfcNFCModuleInput::CodingKeys::nfcModuleInputRequired), "required");
}

// The key lists of these pairs hold the same texts, so the tables would also pass if two
// structures shared one enumeration. Comparing the types shows that they do not, and that one
// structure's keys can change without touching the other's.
TEST(KeyTablesTest, EachStructureHasItsOwnKeyTable) {
  // The inner parentheses are needed: the macro would otherwise take the comma between the
  // template arguments as a separator between its own arguments.
  EXPECT_FALSE((std::is_same_v<DocumentSides::CodingKeys, DocumentIds::CodingKeys>));
  EXPECT_FALSE((std::is_same_v<DocumentSides::CodingKeys, ProofOfAddressSides::CodingKeys>));
  EXPECT_FALSE((std::is_same_v<DocumentAutoCaptureEnabledDocument::CodingKeys,
                               DocumentEnabledDocumentType::CodingKeys>));
}

// Checks texts whose C++ case is easy to mistake. "Required" gives nfcPolicyRequired, a case name
// that does not follow from the text, and v5c gives v5C. The two retry enumerations each get a
// case that the other lacks: generic_selfie_issue for RetryReason and GenericFaceIssue for
// RetryReasonEnum.
TEST(EnumerationsTest, SameNamedCasesOfDifferentVocabulariesStayApart) {
  EXPECT_EQ(platform::fromRawValue<DocumentNFCPolicy>("Required"),
            DocumentNFCPolicy::nfcPolicyRequired);
  EXPECT_EQ(platform::fromRawValue<ProofOfAddressType>("v5c"), ProofOfAddressType::v5C);
  EXPECT_EQ(platform::fromRawValue<ProofOfAddressType>("bank_statement"),
            ProofOfAddressType::bankStatement);
  EXPECT_EQ(platform::fromRawValue<RetryReason>("generic_selfie_issue"),
            RetryReason::genericSelfieIssue);
  EXPECT_EQ(platform::fromRawValue<RetryReasonEnum>("GenericFaceIssue"),
            RetryReasonEnum::genericFaceIssue);
  EXPECT_EQ(platform::fromRawValue<FaceMotionLivenessType>("four_random_head_turns"),
            FaceMotionLivenessType::fourRandomHeadTurns);
}

}  // namespace
}  // namespace covenary
