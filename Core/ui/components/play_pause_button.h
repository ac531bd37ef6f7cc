#pragma once
// The round play/pause control media cards lay over animations and videos:
// a 48-point disc in the primary button colours with the play or pause
// glyph, 12 points in from the trailing and bottom edges of the area it is
// given. A tap flips the bound flag; the glyph and the spoken label follow
// it ("Play" and "Pause" when no label is given; labels are spoken verbatim).

#include <optional>
#include <string>

#include "platform/ui/state.h"
#include "platform/ui/view.h"

namespace core {

struct PlayPauseButton {
  PlayPauseButton(platform::ui::Binding<bool> isPaused,
                  std::optional<std::string> playAccessibilityLabel,
                  std::optional<std::string> pauseAccessibilityLabel)
      : isPaused(std::move(isPaused)),
        playAccessibilityLabel(std::move(playAccessibilityLabel)),
        pauseAccessibilityLabel(std::move(pauseAccessibilityLabel)) {}

  // Owned by the host, shared with the player.
  platform::ui::Binding<bool> isPaused;
  // Spoken while paused (a tap then plays).
  std::optional<std::string> playAccessibilityLabel;
  // Spoken while playing (a tap then pauses).
  std::optional<std::string> pauseAccessibilityLabel;

  platform::ui::View body() const;
};

}  // namespace core
