#pragma once
// The kit's loading screen: a spinner in the middle of an otherwise empty
// screen, optionally with a title and a body under it. The state is fixed
// when the view is made.

#include <optional>
#include <string>
#include <variant>

#include "platform/ui/view.h"

namespace core {

struct Loading {
  struct Labeled {
    std::string title;
    std::optional<std::string> body;
  };
  struct Plain {};
  using ViewState = std::variant<Labeled, Plain>;

  Loading(std::string spinnerLabel, ViewState viewState)
      : viewState(std::move(viewState)), spinnerAccessibilityLabel(std::move(spinnerLabel)) {}

  ViewState viewState;
  // What a screen reader speaks for the spinner.
  std::string spinnerAccessibilityLabel;

  platform::ui::View body() const;
};

}  // namespace core
