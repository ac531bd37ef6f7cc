/*
 * Defines what the face video module is configured with, given and hands back, plus its feature
 * flags. Input, configuration and output name their keys as literals, whereas the flags draw
 * snake-case keys from a table through keyField. The output pairs a media id with a variant whose
 * enumeration has the single case video.
 */
#pragma once
// Contracts of the face video module.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "module-contracts/key_field.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace covenary {

struct FaceVideoModuleInput {
  // Nothing is passed in, yet the empty field list keeps the type usable wherever codingFields()
  // is expected.
  static constexpr auto codingFields() { return std::tuple{}; }
};

struct FaceVideoModuleConfiguration {
  // An empty option differs from false, and no default for it is set here.
  std::optional<bool> showConfirmation;
  std::optional<bool> showIntro;

  static constexpr auto codingFields() {
    using C = FaceVideoModuleConfiguration;
    return std::tuple{platform::field("showConfirmation", &C::showConfirmation),
                      platform::field("showIntro", &C::showIntro)};
  }
};

#define COVENARY_FACE_VIDEO_MODULE_VARIANT_CASES(X) X(video)

// A separate type from the variants of the other face modules, so they cannot be assigned to one
// another.
enum class FaceVideoModuleVariant { COVENARY_FACE_VIDEO_MODULE_VARIANT_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(FaceVideoModuleVariant, COVENARY_FACE_VIDEO_MODULE_VARIANT_CASES)

struct FaceVideoModuleOutput {
  // The media id; Core parses it as a UUID.
  std::string id;
  FaceVideoModuleVariant variant;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("id", &FaceVideoModuleOutput::id),
                      platform::field("variant", &FaceVideoModuleOutput::variant)};
  }
};

#define COVENARY_FACE_VIDEO_FEATURE_FLAGS_KEYS(X)        \
  X(passiveSignalsOnUpload, "passive_signals_on_upload") \
  X(photoCaptureFallback, "photo_capture_fallback")      \
  X(signUpload, "sign_upload")                           \
  X(webmMimeTypePreference, "webm_mime_type_preference")

// Reached as FaceVideoFeatureFlags::CodingKeys.
enum class FaceVideoFeatureFlagsCodingKeys {
  COVENARY_FACE_VIDEO_FEATURE_FLAGS_KEYS(PLATFORM_ENUM_CASE)
};
PLATFORM_RAW_VALUES(FaceVideoFeatureFlagsCodingKeys, COVENARY_FACE_VIDEO_FEATURE_FLAGS_KEYS)

struct FaceVideoFeatureFlags {
  using CodingKeys = FaceVideoFeatureFlagsCodingKeys;

  // Each of these three flags can be absent, which a reader has to tell apart from an explicit
  // false.
  std::optional<bool> passiveSignalsOnUpload;
  std::optional<bool> photoCaptureFallback;
  std::optional<bool> signUpload;
  // Unlike the flags above it, this list has no absent state; having no preference is expressed by
  // an empty list.
  std::vector<std::string> webmMimeTypePreference;

  static constexpr auto codingFields() {
    using C = FaceVideoFeatureFlags;
    // The three flags share one type, so the compiler does not notice a key paired with the wrong
    // one of them.
    return std::tuple{keyField(CodingKeys::passiveSignalsOnUpload, &C::passiveSignalsOnUpload),
                      keyField(CodingKeys::photoCaptureFallback, &C::photoCaptureFallback),
                      keyField(CodingKeys::signUpload, &C::signUpload),
                      keyField(CodingKeys::webmMimeTypePreference, &C::webmMimeTypePreference)};
  }
};

}  // namespace covenary
