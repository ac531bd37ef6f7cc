#pragma once
// The inline notice of a screen: a status glyph beside an optional title and
// a message on a rounded, tinted panel, in one of four tones. The text column
// grows with its content up to a fifth of the screen's height and scrolls
// beyond that. The banner is one accessibility element whose spoken text is
// the icon label, the title and the message; it can announce that text when
// it comes on screen. Texts are shown verbatim: callers pass translated ones.

#include <optional>
#include <string>

#include "platform/ui/view.h"

namespace core {

struct Banner {
  enum class Style { info, neutral, warning, error };

  struct ViewState {
    // Shown first and emphasised; none leaves the title line out.
    std::optional<std::string> title;
    std::string message;
    Style style = Style::info;
    // Spoken before the texts.
    std::optional<std::string> iconAccessibilityLabel;
    std::string accessibilityIdentifier;
  };

  Banner(ViewState state, bool shouldAnnounce)
      : state(std::move(state)), shouldAnnounce(shouldAnnounce) {}

  ViewState state;
  // Post the spoken text as an announcement each time the banner appears.
  bool shouldAnnounce;

  platform::ui::View body() const;
};

}  // namespace core
