/*
 * Pins the JSON form of the face motion contracts: configuration, token input, output and feature
 * flags. Two tables of rows go through the shared ContractCoding suite, which compares JSON texts
 * and error texts. Two direct tests then decode JSON and look at the C++ fields themselves, once
 * with a decoder that converts snake case keys and once with whole numbers where doubles are
 * stored.
 */
#include <gtest/gtest.h>

#include <vector>

#include "module-contracts/face_motion_feature_flags.h"
#include "module-contracts/face_motion_module.h"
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

using MotionConfiguration = FaceMotionModuleConfiguration;
using MotionInput = FaceMotionModuleInput;
using Tokens = std::vector<FaceMotionEncryptedBiometricToken>;

std::vector<ContractCase> moduleCases() {
  // The configuration is filled by position, and its JSON keys follow the same order, so moving a
  // field breaks the first row. The liveness type travels as its raw value, two_head_turns, and
  // neither the case name nor another letter case is accepted. For the token list, nothing and an
  // empty list are different states: the first writes {}, the second writes [], and a JSON null is
  // read as nothing. One bad token refuses the whole input, and the path gives its index, counted
  // from zero: the second token is [1].
  return {
      encodes("configurationInDeclarationOrder",
              MotionConfiguration{true, FaceMotionLivenessType::twoHeadTurns, false, true, false},
              R"({"detectMultipleFaces":true,"livenessType":"two_head_turns",)"
              R"("randomizeChallenge":false,"recordAudio":true,"showIntro":false})"),
      encodes("configurationWithPassiveOnly",
              MotionConfiguration{std::nullopt, FaceMotionLivenessType::passive, std::nullopt,
                                  std::nullopt, std::nullopt},
              R"({"livenessType":"passive"})"),
      encodes("configurationWithNothing", MotionConfiguration{}, "{}"),
      roundTrips<MotionConfiguration>("fourRandomHeadTurns",
                                      R"({"livenessType":"four_random_head_turns"})"),
      fails<MotionConfiguration>("livenessAsCaseName", R"({"livenessType":"fourRandomHeadTurns"})",
                                 "dataCorrupted livenessType"),
      fails<MotionConfiguration>("passiveInUpperCase", R"({"livenessType":"PASSIVE"})",
                                 "dataCorrupted livenessType"),
      encodes("inputWithOneToken",
              MotionInput{Tokens{{FaceMotionType::encryptedBiometricToken, "opaque=="}}},
              R"({"encryptedBiometricToken":[{"type":"encrypted_biometric_token",)"
              R"("value":"opaque=="}]})"),
      encodes("inputWithoutList", MotionInput{}, "{}"),
      encodes("inputWithEmptyList", MotionInput{Tokens{}}, R"({"encryptedBiometricToken":[]})"),
      writesBack<MotionInput>("inputWithNullList", R"({"encryptedBiometricToken":null})", "{}"),
      fails<MotionInput>("oneBadTokenFailsTheInput",
                         R"({"encryptedBiometricToken":[{"type":"encrypted_biometric_token",)"
                         R"("value":"a"},{"type":"encryptedBiometricToken","value":"b"}]})",
                         "dataCorrupted encryptedBiometricToken[1].type"),
      fails<MotionInput>("tokenWithoutValue",
                         R"({"encryptedBiometricToken":[{"type":"encrypted_biometric_token"}]})",
                         "keyNotFound encryptedBiometricToken[0].value"),
      encodes("standaloneTokenType",
              FaceMotionEncryptedBiometricTokenType{FaceMotionType::encryptedBiometricToken, "t"},
              R"({"type":"encrypted_biometric_token","value":"t"})"),
      fails<FaceMotionEncryptedBiometricTokenType>("standaloneTokenTypeWithoutType",
                                                   R"({"value":"t"})", "keyNotFound type"),
      encodes("output", FaceMotionModuleOutput{"not-a-uuid", FaceMotionVariantType::motion},
              R"({"id":"not-a-uuid","variant":"motion"})"),
      fails<FaceMotionModuleOutput>("outputWithVideoVariant", R"({"id":"x","variant":"video"})",
                                    "dataCorrupted variant"),
      fails<FaceMotionModuleOutput>("outputWithStandardVariant",
                                    R"({"id":"x","variant":"standard"})", "dataCorrupted variant"),
      fails<FaceMotionModuleOutput>("outputWithNullId", R"({"id":null,"variant":"motion"})",
                                    "valueNotFound id"),
  };
}

// Rows named output or configurationWithNothing also occur in the face photo and video tables, so
// the prefix tells a reader which contract failed.
INSTANTIATE_TEST_SUITE_P(FaceMotion, ContractCoding, ::testing::ValuesIn(moduleCases()),
                         kit::testing::RowName());

// Builds the rows for the feature flags, whose keys are in snake case at both the outer and the
// nested level, unlike the camel case keys of the module configuration.
std::vector<ContractCase> flagCases() {
  using Flags = FaceMotionFeatureFlags;
  using Thresholds = std::vector<double>;
  // Three keys are required: image_quality, supported and video_settings. Flags{} therefore still
  // writes them, with {}, false and an empty MIME type list. image_quality may be {} because its
  // four thresholds are optional, but video_settings may not, as its list is required. In
  // camelCaseKeys two required keys are missing, and the error names image_quality, the earlier
  // one in field order. The device motion key has devicemotion as one word; the spelling with
  // device_motion is an unknown key, so its true is lost without an error. Whole numbers are
  // written back as 1, not 1.0.
  return {
      encodes("everyFlag",
              Flags{true,
                    FaceMotionImageQuality{Thresholds{0.2}, Thresholds{40, 220}, Thresholds{},
                                           Thresholds{15}},
                    0.35, false, true, false, true,
                    FaceMotionVideoSettings{{"video/webm;codecs=vp8", "video/webm"}}},
              R"({"enable_devicemotion_permission":true,"image_quality":)"
              R"({"blurriness_threshold":[0.2],"brightness_threshold":[40,220],)"
              R"("contrast_threshold":[],"framerate_threshold":[15]},"min_eye_openness":0.35,)"
              R"("passive_signals_on_upload":false,"sign_upload":true,"snapshot_photo":false,)"
              R"("supported":true,"video_settings":{"webm_mime_type_preference":)"
              R"(["video/webm;codecs=vp8","video/webm"]}})"),
      encodes("onlyRequiredFlags", Flags{},
              R"({"image_quality":{},"supported":false,)"
              R"("video_settings":{"webm_mime_type_preference":[]}})"),
      roundTrips<Flags>("integerThresholds",
                        R"({"image_quality":{"blurriness_threshold":[1,2.5]},"min_eye_openness":1,)"
                        R"("supported":true,"video_settings":{"webm_mime_type_preference":[]}})"),
      fails<Flags>("emptyVideoSettings",
                   R"({"image_quality":{},"supported":true,"video_settings":{}})",
                   "keyNotFound video_settings.webm_mime_type_preference"),
      fails<Flags>("camelCaseKeys",
                   R"({"supported":true,"imageQuality":{},)"
                   R"("videoSettings":{"webm_mime_type_preference":[]}})",
                   "keyNotFound image_quality"),
      fails<Flags>("withoutSupported",
                   R"({"image_quality":{},"video_settings":{"webm_mime_type_preference":[]}})",
                   "keyNotFound supported"),
      fails<Flags>("nullImageQuality",
                   R"({"image_quality":null,"supported":true,)"
                   R"("video_settings":{"webm_mime_type_preference":[]}})",
                   "valueNotFound image_quality"),
      fails<Flags>("stringInThreshold",
                   R"({"image_quality":{"contrast_threshold":[1,"high"]},"supported":true,)"
                   R"("video_settings":{"webm_mime_type_preference":[]}})",
                   "typeMismatch image_quality.contrast_threshold[1]"),
      writesBack<Flags>("devicemotionKeyAsTwoWords",
                        R"({"enable_device_motion_permission":true,"image_quality":{},)"
                        R"("supported":true,"video_settings":{"webm_mime_type_preference":[]}})",
                        R"({"image_quality":{},"supported":true,)"
                        R"("video_settings":{"webm_mime_type_preference":[]}})"),
  };
}

INSTANTIATE_TEST_SUITE_P(FaceMotionFeatureFlags, ContractCoding, ::testing::ValuesIn(flagCases()),
                         kit::testing::RowName());

// The contract's own key is encryptedBiometricToken, while the JSON here uses
// encrypted_biometric_token. The decoder's key strategy bridges the two. It changes keys and not
// values, so the type text, spelled the same as the outer key, still has to match the raw value of
// the enumeration.
TEST(FaceMotionModuleInputTest, WorkflowInputReachesTheContractThroughSnakeCaseConversion) {
  platform::JSONDecoder decoder;
  // Must be set before decode. With the default strategy the snake case key would be unknown, and
  // because the list is optional the decode would give an input without tokens instead of an
  // error.
  decoder.keyDecodingStrategy = platform::KeyDecodingStrategy::convertFromSnakeCase;
  const auto input = decoder.decode<FaceMotionModuleInput>(
      R"({"encrypted_biometric_token":[{"type":"encrypted_biometric_token","value":"v"}]})");
  // ASSERT ends the test on failure, which matters here and on the size check: the lines below
  // dereference the optional and call front(), and both are undefined on an empty one.
  ASSERT_TRUE(input.encryptedBiometricToken.has_value());
  ASSERT_EQ(input.encryptedBiometricToken->size(), 1u);
  EXPECT_EQ(input.encryptedBiometricToken->front().type, FaceMotionType::encryptedBiometricToken);
  EXPECT_EQ(input.encryptedBiometricToken->front().value, "v");
}

// Checks the stored numbers, which the integerThresholds row cannot show because it compares
// texts. JSON 1 must be accepted for a double, both as a single value and inside a list that also
// holds 2.5.
TEST(FaceMotionFeatureFlagsTest, IntegerNumbersDecodeToEqualDoubles) {
  const auto flags = platform::JSONDecoder{}.decode<FaceMotionFeatureFlags>(
      R"({"image_quality":{"framerate_threshold":[1,2.5]},"min_eye_openness":1,)"
      R"("supported":true,"video_settings":{"webm_mime_type_preference":[]}})");
  // minEyeOpenness is optional, and an empty optional never equals a number, so this also proves
  // that the key was read. The same holds for the list on the next line.
  EXPECT_EQ(flags.minEyeOpenness, 1.0);
  EXPECT_EQ(flags.imageQuality.framerateThreshold, (std::vector<double>{1.0, 2.5}));
  // A threshold that is absent from the JSON stays without a value and does not become an empty
  // list.
  EXPECT_FALSE(flags.imageQuality.blurrinessThreshold.has_value());
  EXPECT_TRUE(flags.supported);
}

}  // namespace
}  // namespace covenary
