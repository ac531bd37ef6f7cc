#pragma once
// A titled group of selection rows, one under the other; a tap reports the
// row's position. The caller rebuilds the state to show a choice.

#include <functional>
#include <string>
#include <vector>

#include "Core/ui/components/selection_option.h"
#include "platform/ui/view.h"

namespace core {

struct SelectionListState {
  SelectionListState(std::string title, std::vector<SelectionOption::ViewState> options)
      : title(std::move(title)), options(std::move(options)) {}

  // Not shown when empty.
  std::string title;
  // The rows, in display order.
  std::vector<SelectionOption::ViewState> options;
};

struct SelectionList {
  SelectionList(SelectionListState state, std::function<void(int)> onSelection)
      : state(std::move(state)), onSelection(std::move(onSelection)) {}

  SelectionListState state;
  std::function<void(int)> onSelection;

  platform::ui::View body() const;
};

}  // namespace core
