/*
 * Defines the data that goes into and comes out of the face photo module, with a field list on
 * each record for the coding layer. The input, configuration and output name their keys as
 * literals beside the members. The feature flags instead take theirs from a key table through
 * keyField, because their keys are snake case and differ from the member names.
 */
#pragma once
// Contracts of the face photo module.

#include <optional>
#include <string>
#include <tuple>

#include "module-contracts/key_field.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace covenary {

struct FaceModuleInput {
  // The empty tuple gives this type the same codingFields() call as the other records, with
  // nothing to visit.
  static constexpr auto codingFields() { return std::tuple{}; }
};

struct FaceModuleConfiguration {
  // Absent, false and true are three states; test for presence before reading the value.
  std::optional<bool> showIntro;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("showIntro", &FaceModuleConfiguration::showIntro)};
  }
};

#define COVENARY_FACE_MODULE_VARIANT_CASES(X) X(standard)

enum class FaceModuleVariant { COVENARY_FACE_MODULE_VARIANT_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(FaceModuleVariant, COVENARY_FACE_MODULE_VARIANT_CASES)

struct FaceModuleOutput {
  // The media id; Core parses it as a UUID.
  std::string id;
  // The enumeration has a single case, so any other variant has no value to be held in.
  FaceModuleVariant variant;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("id", &FaceModuleOutput::id),
                      platform::field("variant", &FaceModuleOutput::variant)};
  }
};

#define COVENARY_FACE_FEATURE_FLAGS_KEYS(X)                      \
  X(enableNativeCameraFallback, "enable_native_camera_fallback") \
  X(passiveSignalsOnUpload, "passive_signals_on_upload")         \
  X(signUpload, "sign_upload")

// Reached as FaceFeatureFlags::CodingKeys.
enum class FaceFeatureFlagsCodingKeys { COVENARY_FACE_FEATURE_FLAGS_KEYS(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(FaceFeatureFlagsCodingKeys, COVENARY_FACE_FEATURE_FLAGS_KEYS)

struct FaceFeatureFlags {
  using CodingKeys = FaceFeatureFlagsCodingKeys;

  std::optional<bool> enableNativeCameraFallback;
  std::optional<bool> passiveSignalsOnUpload;
  std::optional<bool> signUpload;

  static constexpr auto codingFields() {
    using C = FaceFeatureFlags;
    // Takes each key from the table, so enableNativeCameraFallback is listed under
    // enable_native_camera_fallback.
    return std::tuple{
        keyField(CodingKeys::enableNativeCameraFallback, &C::enableNativeCameraFallback),
        keyField(CodingKeys::passiveSignalsOnUpload, &C::passiveSignalsOnUpload),
        keyField(CodingKeys::signUpload, &C::signUpload)};
  }
};

}  // namespace covenary
