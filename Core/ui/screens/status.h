#pragma once
// The kit's result or state screen: a centred icon row (or the spinner while
// something is in progress), a title, a subtitle, an optional banner and up
// to two buttons, all from one view state. On a full screen the content sits
// in the vertical middle and scrolls when taller than the screen; in a
// container that takes its content's height (a bottom sheet) it takes only
// the height it needs. The view keeps the state it first appeared with.

#include <optional>
#include <string>

#include "Core/ui/components/banner.h"
#include "Core/ui/components/pralix_button_state.h"
#include "Core/ui/components/pralix_icon.h"
#include "platform/ui/view.h"

namespace core {

struct Status {
  struct ViewState {
    ViewState(std::string title, std::string subtitle,
              std::optional<PralixIcon::ViewState> leadingIcon,
              std::optional<PralixIcon::ViewState> trailingIcon,
              std::optional<Banner::ViewState> banner,
              std::optional<PralixButtonState> primaryButton,
              std::optional<PralixButtonState> secondaryButton, bool isLoading)
        : title(std::move(title)),
          subtitle(std::move(subtitle)),
          leadingIcon(std::move(leadingIcon)),
          trailingIcon(std::move(trailingIcon)),
          banner(std::move(banner)),
          primaryButton(std::move(primaryButton)),
          secondaryButton(std::move(secondaryButton)),
          isLoading(isLoading) {}

    std::string title;
    // May carry link markup.
    std::string subtitle;
    // Its accessibility label, when it has one, is spoken before the title.
    std::optional<PralixIcon::ViewState> leadingIcon;
    std::optional<PralixIcon::ViewState> trailingIcon;
    // Shown under the scrolling content, never announced.
    std::optional<Banner::ViewState> banner;
    std::optional<PralixButtonState> primaryButton;
    // Stands above (or left of) the primary one.
    std::optional<PralixButtonState> secondaryButton;
    // Shows the spinner instead of the icons.
    bool isLoading;
  };

  explicit Status(ViewState state) : state(std::move(state)) {}

  // The first state shown; later ones with the same identity are ignored.
  ViewState state;

  platform::ui::View body() const;
};

}  // namespace core
