#pragma once
// A content list: an optional bold heading over numbered, bulleted or
// pictured rows. The list keeps the state it first appeared with; a new
// content reaches the screen through a new identity (`.id`).

#include "Core/ui/components/list_state.h"
#include "platform/ui/view.h"

namespace core {

struct List {
  explicit List(ListState state) : state(std::move(state)) {}

  // The first state only: later ones at the same identity are not shown.
  ListState state;

  platform::ui::View body() const;
};

}  // namespace core
