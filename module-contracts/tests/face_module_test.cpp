/*
 * Pins the JSON form of the face photo and face video contracts. Two functions build tables of
 * rows, each pairing a C++ value or a JSON text with the text or error expected from coding it,
 * and each table goes to the shared ContractCoding suite under its own prefix. An expected error
 * gives the kind of failure and then the path of the key that caused it.
 */
#include "module-contracts/face_module.h"

#include <gtest/gtest.h>

#include <vector>

#include "module-contracts/face_video_module.h"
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

std::vector<ContractCase> photoCases() {
  // Optional fields that hold nothing are left out, while false is written, as
  // passive_signals_on_upload shows. The errors tell four cases apart: a missing key, a null, a
  // wrong JSON type and a text outside the enumeration. An unknown key is no error: signUpload is
  // not sign_upload, so it is dropped and {} comes back.
  return {
      encodes("configurationWithIntro", FaceModuleConfiguration{true}, R"({"showIntro":true})"),
      encodes("configurationWithoutIntro", FaceModuleConfiguration{}, "{}"),
      encodes("output", FaceModuleOutput{"0F1E2D3C", FaceModuleVariant::standard},
              R"({"id":"0F1E2D3C","variant":"standard"})"),
      fails<FaceModuleOutput>("outputWithVideoVariant", R"({"id":"x","variant":"video"})",
                              "dataCorrupted variant"),
      fails<FaceModuleOutput>("outputWithoutId", R"({"variant":"standard"})", "keyNotFound id"),
      fails<FaceModuleOutput>("outputWithNullVariant", R"({"id":"x","variant":null})",
                              "valueNotFound variant"),
      fails<FaceModuleOutput>("outputWithNumericId", R"({"id":1,"variant":"standard"})",
                              "typeMismatch id"),
      encodes("flags", FaceFeatureFlags{true, false, true},
              R"({"enable_native_camera_fallback":true,"passive_signals_on_upload":false,)"
              R"("sign_upload":true})"),
      encodes("flagsWithOnlyPassiveSignals", FaceFeatureFlags{std::nullopt, true, std::nullopt},
              R"({"passive_signals_on_upload":true})"),
      roundTrips<FaceFeatureFlags>("flagsFromEmptyObject", "{}"),
      writesBack<FaceFeatureFlags>("flagsWithCamelCaseKey", R"({"signUpload":true})", "{}"),
      fails<FaceFeatureFlags>("flagAsString", R"({"sign_upload":"yes"})",
                              "typeMismatch sign_upload"),
  };
}

// The prefix keeps these rows apart from the FaceVideo ones, as both tables have rows named output
// and flags.
INSTANTIATE_TEST_SUITE_P(FacePhoto, ContractCoding, ::testing::ValuesIn(photoCases()),
                         kit::testing::RowName());

std::vector<ContractCase> videoCases() {
  // Values are given by position, so {false, true} means showConfirmation false and showIntro
  // true. The MIME type list is not optional: an empty one is still written as [], and JSON
  // without it fails.
  return {
      encodes("configurationWritesConfirmationFirst", FaceVideoModuleConfiguration{false, true},
              R"({"showConfirmation":false,"showIntro":true})"),
      encodes("configurationWithNothing", FaceVideoModuleConfiguration{}, "{}"),
      encodes("output", FaceVideoModuleOutput{"v-1", FaceVideoModuleVariant::video},
              R"({"id":"v-1","variant":"video"})"),
      fails<FaceVideoModuleOutput>("outputWithStandardVariant",
                                   R"({"id":"x","variant":"standard"})", "dataCorrupted variant"),
      fails<FaceVideoModuleOutput>("outputWithoutVariant", R"({"id":"x"})", "keyNotFound variant"),
      encodes("flags", FaceVideoFeatureFlags{true, false, true, {"video/webm;codecs=vp9"}},
              R"({"passive_signals_on_upload":true,"photo_capture_fallback":false,)"
              R"("sign_upload":true,"webm_mime_type_preference":["video/webm;codecs=vp9"]})"),
      encodes("flagsWithOnlyMimeTypes", FaceVideoFeatureFlags{},
              R"({"webm_mime_type_preference":[]})"),
      fails<FaceVideoFeatureFlags>("flagsFromEmptyObject", "{}",
                                   "keyNotFound webm_mime_type_preference"),
      fails<FaceVideoFeatureFlags>("mimeTypeAsNumber", R"({"webm_mime_type_preference":[1]})",
                                   "typeMismatch webm_mime_type_preference[0]"),
  };
}

INSTANTIATE_TEST_SUITE_P(FaceVideo, ContractCoding, ::testing::ValuesIn(videoCases()),
                         kit::testing::RowName());

}  // namespace
}  // namespace covenary
