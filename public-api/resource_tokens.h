#pragma once
// Tokens that name the themable media. In JSON each is a member name of its
// map, written as its raw value.

#include "platform/coding/raw_value.h"

namespace portica {

#define PORTICA_ICON_TOKENS_CASES(X) \
  X(navigationBack, "Navigation.Back") X(navigationExit, "Navigation.Close")
enum class IconTokens { PORTICA_ICON_TOKENS_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(IconTokens, PORTICA_ICON_TOKENS_CASES)

#define PORTICA_NONE_TOKEN_CASES(X) X(none)
enum class ImageTokens { PORTICA_NONE_TOKEN_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(ImageTokens, PORTICA_NONE_TOKEN_CASES)

enum class VideoTokens { PORTICA_NONE_TOKEN_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(VideoTokens, PORTICA_NONE_TOKEN_CASES)

enum class AnimationTokens { PORTICA_NONE_TOKEN_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(AnimationTokens, PORTICA_NONE_TOKEN_CASES)

// An empty namespace for token values; it has no cases and cannot be made.
struct TokenValue final {
  TokenValue() = delete;
};

}  // namespace portica
