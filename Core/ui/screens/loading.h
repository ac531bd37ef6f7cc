#pragma once
// The kit's loading screen: the spinner in the middle of an otherwise empty
// screen, optionally with a title and a short body under it, on the screen
// scaffold without buttons or footer. The root container and every module's
// navigation controller show it while they wait; native modules may show it
// with texts of their own. The view keeps the state it was first made with
// for as long as it keeps its identity.

#include <optional>
#include <string>
#include <variant>

#include "platform/ui/view.h"

namespace core {

struct Loading {
  // A title and, when present, a body under the spinner.
  struct Labeled {
    std::string title;
    std::optional<std::string> body;
    bool operator==(const Labeled&) const = default;
  };
  // The spinner alone.
  struct Plain {
    bool operator==(const Plain&) const = default;
  };
  using ViewState = std::variant<Labeled, Plain>;

  // `spinnerLabel` is what a screen reader speaks for the spinner, as given
  // (never looked up).
  Loading(std::string spinnerLabel, ViewState viewState)
      : viewState(std::move(viewState)), spinnerAccessibilityLabel(std::move(spinnerLabel)) {}

  // The state the view starts with; a later one for the same view is ignored.
  ViewState viewState;
  std::string spinnerAccessibilityLabel;

  platform::ui::View body() const;
};

}  // namespace core
