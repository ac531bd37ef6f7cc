#pragma once
// A screen that collects one value: a title, an optional subtitle, the
// caller's input control and a primary button with an optional secondary one
// docked at the bottom. The screen adds no behaviour: validation, enabling
// the buttons and reacting to taps live in the caller's states and control.

#include <functional>
#include <optional>
#include <string>

#include "Core/ui/components/pralix_button_state.h"
#include "platform/ui/view.h"

namespace core {

struct Input {
  struct ViewState {
    ViewState(std::string title, std::optional<std::string> subtitle,
              PralixButtonState primaryButton, std::optional<PralixButtonState> secondaryButton)
        : title(std::move(title)),
          subtitle(std::move(subtitle)),
          primaryButton(std::move(primaryButton)),
          secondaryButton(std::move(secondaryButton)) {}

    std::string title;
    // Absent: no text line under the title.
    std::optional<std::string> subtitle;
    PralixButtonState primaryButton;
    // Docked before the primary button.
    std::optional<PralixButtonState> secondaryButton;
  };

  // `inputContent` is called once, here.
  Input(ViewState state, const std::function<platform::ui::View()>& inputContent)
      : state(std::move(state)), inputContent(inputContent()) {}

  ViewState state;
  platform::ui::View inputContent;

  platform::ui::View body() const;
};

}  // namespace core
