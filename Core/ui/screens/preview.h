#pragma once
// The screen on which a capture module shows a piece of media back to the
// user: title, explanatory text, an optional banner over the media card and
// two buttons, on the screen scaffold without its footer. The content fills
// at least the visible height and scrolls beyond it. Every text comes in
// through the state; the screen keeps the state it first appeared with for
// as long as it keeps its identity.

#include <optional>
#include <string>

#include "Core/ui/components/banner.h"
#include "Core/ui/components/media_container.h"
#include "Core/ui/components/pralix_button_state.h"
#include "platform/ui/view.h"

namespace core {

struct Preview {
  struct ViewState {
    ViewState(std::string title, std::string subtitle,
              std::optional<MediaContainer::MediaType> media, PralixButtonState primaryButton,
              PralixButtonState secondaryButton, std::optional<Banner::ViewState> bannerState)
        : title(std::move(title)),
          subtitle(std::move(subtitle)),
          media(std::move(media)),
          primaryButton(std::move(primaryButton)),
          secondaryButton(std::move(secondaryButton)),
          bannerState(std::move(bannerState)) {}

    std::string title;
    // The text under the title (link markup allowed).
    std::string subtitle;
    // Shown without translations: its control speaks "Play" and "Pause".
    std::optional<MediaContainer::MediaType> media;
    PralixButtonState primaryButton;
    // Set before the primary one.
    PralixButtonState secondaryButton;
    // Above the media, never announced on appearing.
    std::optional<Banner::ViewState> bannerState;
  };

  explicit Preview(ViewState state) : state(std::move(state)) {}

  // The first state only: later ones at the same identity are not shown.
  ViewState state;

  platform::ui::View body() const;
};

}  // namespace core
