/*
 * Groups the face motion flags into one record that nests two smaller ones, for image quality and
 * for video settings. Each record follows the same path: a key table expands into a CodingKeys
 * enumeration and its raw values, and codingFields() pairs each case with a member through
 * keyField. Key text is therefore changed in the table alone, while a new flag needs a table
 * entry, a member and a field entry.
 */
#pragma once
// The face motion module's feature flags, under snake-case keys.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "module-contracts/key_field.h"
#include "platform/coding/raw_value.h"

namespace covenary {

// Every case spells out its text because the snake-case key differs from the member name.
#define COVENARY_FACE_MOTION_IMAGE_QUALITY_KEYS(X) \
  X(blurrinessThreshold, "blurriness_threshold")   \
  X(brightnessThreshold, "brightness_threshold")   \
  X(contrastThreshold, "contrast_threshold")       \
  X(framerateThreshold, "framerate_threshold")

// Reached as FaceMotionImageQuality::CodingKeys.
enum class FaceMotionImageQualityCodingKeys {
  COVENARY_FACE_MOTION_IMAGE_QUALITY_KEYS(PLATFORM_ENUM_CASE)
};
PLATFORM_RAW_VALUES(FaceMotionImageQualityCodingKeys, COVENARY_FACE_MOTION_IMAGE_QUALITY_KEYS)

struct FaceMotionImageQuality {
  using CodingKeys = FaceMotionImageQualityCodingKeys;

  // Each threshold is a list of numbers, and an absent list differs from an empty one. Neither the
  // count nor the order of the numbers is checked here.
  std::optional<std::vector<double>> blurrinessThreshold;
  std::optional<std::vector<double>> brightnessThreshold;
  std::optional<std::vector<double>> contrastThreshold;
  std::optional<std::vector<double>> framerateThreshold;

  static constexpr auto codingFields() {
    using C = FaceMotionImageQuality;
    // All four members have the same type, so pairing a key with the wrong threshold would still
    // compile.
    return std::tuple{keyField(CodingKeys::blurrinessThreshold, &C::blurrinessThreshold),
                      keyField(CodingKeys::brightnessThreshold, &C::brightnessThreshold),
                      keyField(CodingKeys::contrastThreshold, &C::contrastThreshold),
                      keyField(CodingKeys::framerateThreshold, &C::framerateThreshold)};
  }
};

#define COVENARY_FACE_MOTION_VIDEO_SETTINGS_KEYS(X) \
  X(webmMimeTypePreference, "webm_mime_type_preference")

// Reached as FaceMotionVideoSettings::CodingKeys.
enum class FaceMotionVideoSettingsCodingKeys {
  COVENARY_FACE_MOTION_VIDEO_SETTINGS_KEYS(PLATFORM_ENUM_CASE)
};
PLATFORM_RAW_VALUES(FaceMotionVideoSettingsCodingKeys, COVENARY_FACE_MOTION_VIDEO_SETTINGS_KEYS)

struct FaceMotionVideoSettings {
  using CodingKeys = FaceMotionVideoSettingsCodingKeys;

  // MIME types for the recording; may be empty but must be present.
  std::vector<std::string> webmMimeTypePreference;

  static constexpr auto codingFields() {
    // A tuple of one entry, so this record is walked in the same way as the larger ones.
    return std::tuple{keyField(CodingKeys::webmMimeTypePreference,
                               &FaceMotionVideoSettings::webmMimeTypePreference)};
  }
};

// "devicemotion" is one word in the key.
#define COVENARY_FACE_MOTION_FEATURE_FLAGS_KEYS(X)                  \
  X(enableDevicemotionPermission, "enable_devicemotion_permission") \
  X(imageQuality, "image_quality")                                  \
  X(minEyeOpenness, "min_eye_openness")                             \
  X(passiveSignalsOnUpload, "passive_signals_on_upload")            \
  X(signUpload, "sign_upload")                                      \
  X(snapshotPhoto, "snapshot_photo")                                \
  X(supported)                                                      \
  X(videoSettings, "video_settings")

// Reached as FaceMotionFeatureFlags::CodingKeys.
enum class FaceMotionFeatureFlagsCodingKeys {
  COVENARY_FACE_MOTION_FEATURE_FLAGS_KEYS(PLATFORM_ENUM_CASE)
};
PLATFORM_RAW_VALUES(FaceMotionFeatureFlagsCodingKeys, COVENARY_FACE_MOTION_FEATURE_FLAGS_KEYS)

struct FaceMotionFeatureFlags {
  using CodingKeys = FaceMotionFeatureFlagsCodingKeys;

  std::optional<bool> enableDevicemotionPermission;
  // Not optional itself although all its thresholds are, so the record can be there with nothing
  // set in it.
  FaceMotionImageQuality imageQuality;
  // No range is enforced on this number here.
  std::optional<double> minEyeOpenness;
  std::optional<bool> passiveSignalsOnUpload;
  std::optional<bool> signUpload;
  std::optional<bool> snapshotPhoto;
  // The one flag that is a plain bool, so it has no absent state. It has no default initialiser
  // either: a default-initialised local record leaves it indeterminate, while empty braces make it
  // false.
  bool supported;
  // Brings its own required list along: the smallest full value has an empty image_quality, a
  // supported flag, and video_settings whose webm_mime_type_preference is an empty list.
  FaceMotionVideoSettings videoSettings;

  static constexpr auto codingFields() {
    using C = FaceMotionFeatureFlags;
    using K = CodingKeys;
    // Four of the members are optional booleans, so a key paired with another flag's member would
    // compile and swap their meaning.
    return std::tuple{keyField(K::enableDevicemotionPermission, &C::enableDevicemotionPermission),
                      keyField(K::imageQuality, &C::imageQuality),
                      keyField(K::minEyeOpenness, &C::minEyeOpenness),
                      keyField(K::passiveSignalsOnUpload, &C::passiveSignalsOnUpload),
                      keyField(K::signUpload, &C::signUpload),
                      keyField(K::snapshotPhoto, &C::snapshotPhoto),
                      keyField(K::supported, &C::supported),
                      keyField(K::videoSettings, &C::videoSettings)};
  }
};

}  // namespace covenary
