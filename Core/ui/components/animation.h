#pragma once
// The description of an animation shown in a media card: which file of the
// asset host, in which appearance, over which backdrop, when the card offers
// its play/pause control and what a screen reader hears for it.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/coding/raw_value.h"
#include "public-api/theme.h"

namespace core {

// The backdrop the player page draws; the web view itself is always
// transparent. Raw values compare exactly ("Opaque" is no background).
#define CORE_ANIMATION_BACKGROUND_CASES(X) X(transparent) X(opaque)
enum class Background { CORE_ANIMATION_BACKGROUND_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(Background, CORE_ANIMATION_BACKGROUND_CASES)

// When the card shows the animation's play/pause control: from the start, or
// a whole number of seconds after the card comes on screen.
class PlayPauseButtonVisibility {
 public:
  static PlayPauseButtonVisibility delayed(std::uint64_t seconds) {
    return PlayPauseButtonVisibility(seconds);
  }
  static PlayPauseButtonVisibility immediate() { return PlayPauseButtonVisibility(std::nullopt); }

  bool isImmediate() const { return !seconds_; }
  // The delay of `delayed`; 0 for `immediate`.
  std::uint64_t seconds() const { return seconds_.value_or(0); }

 private:
  explicit PlayPauseButtonVisibility(std::optional<std::uint64_t> seconds) : seconds_(seconds) {}

  std::optional<std::uint64_t> seconds_;
};

struct Animation {
  Animation(std::string path, portica::ThemeMode themeMode, Background background,
            PlayPauseButtonVisibility playPauseButtonVisibility,
            std::optional<std::string> accessibilityContentDescription)
      : path(std::move(path)),
        themeMode(themeMode),
        background(background),
        playPauseButtonVisibility(playPauseButtonVisibility),
        accessibilityContentDescription(std::move(accessibilityContentDescription)) {}

  // The file's path under the asset host's "/lottie/", any characters.
  std::string path;
  portica::ThemeMode themeMode;
  Background background;
  PlayPauseButtonVisibility playPauseButtonVisibility;
  // When present the card presents the animation as one image element
  // labelled with it; the player never reads it.
  std::optional<std::string> accessibilityContentDescription;
};

}  // namespace core
