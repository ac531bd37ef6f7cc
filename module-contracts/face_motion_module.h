/*
 * Holds the records exchanged with the face motion module: options that are all optional, an input
 * made of encrypted tokens, and an output naming the recorded media. The input is not written out
 * here; it is the shared token list shape filled with this module's token type, whose tag keeps it
 * apart from tokens of other modules. Each enumeration grows from one case table that supplies
 * both its enumerators and its raw values.
 */
#pragma once
// Contracts of the face motion module: configuration, input and output.

#include <optional>
#include <string>
#include <tuple>

#include "module-contracts/encrypted_biometric_token.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace covenary {

// The workflow delivers these raw values in its liveness setting.
#define COVENARY_FACE_MOTION_LIVENESS_TYPE_CASES(X) \
  X(fourRandomHeadTurns, "four_random_head_turns")  \
  X(passive)                                        \
  X(twoHeadTurns, "two_head_turns")

// The case fourRandomHeadTurns stands for four_random_head_turns, while passive gives no separate
// text.
enum class FaceMotionLivenessType { COVENARY_FACE_MOTION_LIVENESS_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(FaceMotionLivenessType, COVENARY_FACE_MOTION_LIVENESS_TYPE_CASES)

struct FaceMotionModuleConfiguration {
  std::optional<bool> detectMultipleFaces;
  // Empty means that no liveness type was given, which is not the same as passive.
  std::optional<FaceMotionLivenessType> livenessType;
  std::optional<bool> randomizeChallenge;
  std::optional<bool> recordAudio;
  std::optional<bool> showIntro;

  static constexpr auto codingFields() {
    using C = FaceMotionModuleConfiguration;
    // Keys are literals here, so renaming a member leaves its key unchanged until the string is
    // edited too.
    return std::tuple{platform::field("detectMultipleFaces", &C::detectMultipleFaces),
                      platform::field("livenessType", &C::livenessType),
                      platform::field("randomizeChallenge", &C::randomizeChallenge),
                      platform::field("recordAudio", &C::recordAudio),
                      platform::field("showIntro", &C::showIntro)};
  }
};

#define COVENARY_FACE_MOTION_TYPE_CASES(X) X(encryptedBiometricToken, "encrypted_biometric_token")

// With one case, this field marks what the opaque string beside it is; a second token kind would
// start as a new case in the table.
enum class FaceMotionType { COVENARY_FACE_MOTION_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(FaceMotionType, COVENARY_FACE_MOTION_TYPE_CASES)

using FaceMotionEncryptedBiometricToken =
    EncryptedBiometricTokenShape<struct FaceMotionEncryptedBiometricTokenTag, FaceMotionType>;
// A structure despite its name; nothing refers to it.
using FaceMotionEncryptedBiometricTokenType =
    EncryptedBiometricTokenShape<struct FaceMotionEncryptedBiometricTokenTypeTag, FaceMotionType>;

using FaceMotionModuleInput = EncryptedBiometricTokenListShape<FaceMotionEncryptedBiometricToken>;

#define COVENARY_FACE_MOTION_VARIANT_TYPE_CASES(X) X(motion)

enum class FaceMotionVariantType { COVENARY_FACE_MOTION_VARIANT_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(FaceMotionVariantType, COVENARY_FACE_MOTION_VARIANT_TYPE_CASES)

struct FaceMotionModuleOutput {
  // The media id; Core parses it as a UUID.
  std::string id;
  // The type has only the motion case, so the field identifies the output instead of offering a
  // choice.
  FaceMotionVariantType variant;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("id", &FaceMotionModuleOutput::id),
                      platform::field("variant", &FaceMotionModuleOutput::variant)};
  }
};

}  // namespace covenary
