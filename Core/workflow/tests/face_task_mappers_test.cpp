// Face photo and face motion tasks: their settings in either key form, the
// liveness task's passive liveness, encrypted tokens for the motion module,
// and [{"id": ...}] from an output of the mapper's own variant only.

#include "Core/workflow/tests/task_mapper_test_support.h"
#include "tests/support/row_name.h"

namespace core::task_mapper_testing {
namespace {

// Only "showIntro" is expected in this task's configuration, so an unknown member such as "other"
// is dropped without failing.
constexpr const char* kPhoto = "upload_face_photo";
// The three motion definitions share the input and output rules below, and their rows are spread
// over all three. What sets the liveness definition apart is its configuration.
constexpr const char* kMotion = "upload_face_motion";
constexpr const char* kMotionAuth = "upload_face_motion_auth";
// For this definition the liveness type is replaced by "passive", whether the task sets another
// type or none. The other settings, such as "recordAudio", are kept.
constexpr const char* kMotionLiveness = "upload_face_motion_liveness";

// The replaced liveness type is still decoded first: "Passive" with a capital fails even for the
// task that would overwrite it with "passive". Liveness words are case-sensitive for each motion
// definition, unlike the NFC option of document tasks. A null setting counts as absent, so
// `"showIntro": null` gives an empty object, but null in place of the whole configuration fails. A
// setting that is missing stays missing, and no default is filled in.
INSTANTIATE_TEST_SUITE_P(
    Face, TaskMapperConfigurationTest,
    ::testing::Values(
        MappingRow{"PhotoEmpty", kPhoto, "{}", "{}"},
        MappingRow{"PhotoShowIntroSnakeCase", kPhoto, R"({"show_intro": false})",
                   R"({"showIntro": false})"},
        MappingRow{"PhotoShowIntroCamelCase", kPhoto, R"({"showIntro": true, "other": 1})",
                   R"({"showIntro": true})"},
        MappingRow{"PhotoShowIntroNull", kPhoto, R"({"showIntro": null})", "{}"},
        MappingRow{"PhotoShowIntroText", kPhoto, R"({"showIntro": "yes"})", "fails: typeMismatch"},
        MappingRow{"PhotoNull", kPhoto, "null", "fails: valueNotFound"},
        MappingRow{"PhotoEmptyList", kPhoto, "[]", "fails: typeMismatch"},
        MappingRow{"LivenessIsPassiveWhateverConfigured", kMotionLiveness,
                   R"({"liveness_type": "two_head_turns", "record_audio": true})",
                   R"({"livenessType": "passive", "recordAudio": true})"},
        MappingRow{"LivenessIsPassiveWhenNotConfigured", kMotionLiveness, "{}",
                   R"({"livenessType": "passive"})"},
        MappingRow{"MotionKeepsTheConfiguredLiveness", kMotion,
                   R"({"livenessType": "four_random_head_turns"})",
                   R"({"livenessType": "four_random_head_turns"})"},
        MappingRow{"MotionWithoutLiveness", kMotion, "{}", "{}"},
        MappingRow{"MotionAuthEveryField", kMotionAuth,
                   R"({"detect_multiple_faces": true, "liveness_type": "two_head_turns",
                       "randomize_challenge": false, "record_audio": false, "show_intro": true})",
                   R"({"detectMultipleFaces": true, "livenessType": "two_head_turns",
                       "randomizeChallenge": false, "recordAudio": false, "showIntro": true})"},
        MappingRow{"MotionLivenessInCapitals", kMotion, R"({"livenessType": "PASSIVE"})",
                   "fails: dataCorrupted"},
        MappingRow{"MotionAuthLivenessInCapitals", kMotionAuth,
                   R"({"liveness_type": "TWO_HEAD_TURNS"})", "fails: dataCorrupted"},
        MappingRow{"LivenessTaskLivenessInCapitals", kMotionLiveness,
                   R"({"livenessType": "Passive"})", "fails: dataCorrupted"},
        MappingRow{"MotionRecordAudioNumber", kMotion, R"({"recordAudio": 1})",
                   "fails: typeMismatch"},
        MappingRow{"MotionNull", kMotion, "null", "fails: valueNotFound"},
        MappingRow{"LivenessTaskList", kMotionLiveness, "[]", "fails: typeMismatch"}),
    kit::testing::RowName());

// The photo task does not read its input at all, so even a token given as the number 5 yields an
// empty object. The motion tasks do read it, and they differ on emptiness: an empty list counts as
// no input, but null fails. A token list that is present and empty is kept, apart from one that is
// absent. One token of another type fails the whole input; the valid token before it is not passed
// on alone.
INSTANTIATE_TEST_SUITE_P(
    Face, TaskMapperInputTest,
    ::testing::Values(
        MappingRow{"PhotoIsAlwaysEmpty", kPhoto, R"({"encryptedBiometricToken": 5})", "{}"},
        MappingRow{"PhotoNull", kPhoto, "null", "{}"},
        MappingRow{"MotionEmptyList", kMotion, "[]", "{}"},
        MappingRow{"MotionEmptyObject", kMotion, "{}", "{}"},
        MappingRow{"MotionOneTokenSnakeCase", kMotionAuth,
                   R"({"encrypted_biometric_token":
                       [{"type": "encrypted_biometric_token", "value": "t"}]})",
                   R"({"encryptedBiometricToken":
                       [{"type": "encrypted_biometric_token", "value": "t"}]})"},
        MappingRow{"MotionEmptyTokenList", kMotion, R"({"encryptedBiometricToken": []})",
                   R"({"encryptedBiometricToken": []})"},
        MappingRow{"MotionNull", kMotion, "null", "fails: valueNotFound"},
        MappingRow{"MotionNonEmptyList", kMotion, R"([{"type": "encrypted_biometric_token",
                                                       "value": "t"}])",
                   "fails: typeMismatch"},
        MappingRow{"MotionText", kMotion, R"("t")", "fails: typeMismatch"},
        MappingRow{"MotionTokenOfAnotherType", kMotion,
                   R"({"encryptedBiometricToken": [
                       {"type": "encrypted_biometric_token", "value": "t"},
                       {"type": "biometric_token", "value": "u"}]})",
                   "fails: dataCorrupted"},
        MappingRow{"MotionTokenWithoutValue", kMotion,
                   R"({"encryptedBiometricToken": [{"type": "encrypted_biometric_token"}]})",
                   "fails: keyNotFound"}),
    kit::testing::RowName());

// The photo mapper accepts only the "standard" variant and the motion mappers only "motion"; the
// wrong one fails as corrupted data, a missing one as a missing key. Just the id is passed on, so
// neither the variant nor "extra" shows up in the list. "media_id" does not stand in for "id".
// These outputs fail where a document output that does not decode would give an empty list, so a
// caller has to be ready for the error.
INSTANTIATE_TEST_SUITE_P(
    Face, TaskMapperOutputTest,
    ::testing::Values(
        MappingRow{"PhotoIdentifier", kPhoto, R"({"id": "p1", "variant": "standard", "extra": 1})",
                   R"([{"id": "p1"}])"},
        MappingRow{"PhotoOutputOfTheMotionVariant", kPhoto, R"({"id": "p1", "variant": "motion"})",
                   "fails: dataCorrupted"},
        MappingRow{"PhotoWithoutVariant", kPhoto, R"({"id": "p1"})", "fails: keyNotFound"},
        MappingRow{"PhotoNumberIdentifier", kPhoto, R"({"id": 1, "variant": "standard"})",
                   "fails: typeMismatch"},
        MappingRow{"PhotoText", kPhoto, R"("p1")", "fails: typeMismatch"},
        MappingRow{"MotionIdentifier", kMotionLiveness, R"({"id": "c1", "variant": "motion"})",
                   R"([{"id": "c1"}])"},
        MappingRow{"MotionOutputOfTheStandardVariant", kMotion,
                   R"({"id": "c1", "variant": "standard"})", "fails: dataCorrupted"},
        MappingRow{"MotionWithoutIdentifier", kMotionAuth,
                   R"({"media_id": "c1", "variant": "motion"})", "fails: keyNotFound"}),
    kit::testing::RowName());

}  // namespace
}  // namespace core::task_mapper_testing
