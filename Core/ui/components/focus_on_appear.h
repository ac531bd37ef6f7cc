#pragma once
// Moves the screen reader's focus to a view when it comes on screen, if a
// condition holds then. Screens pass "is the screen reader running", so only
// its users are moved.

#include <functional>

#include "platform/ui/view.h"

namespace core {

// `shouldFocus` is asked each time the view appears; when it is true the
// focus moves on the main queue's next turn. The focus state follows the
// screen reader both ways: moving elsewhere clears it.
platform::ui::View focusOnAppear(const platform::ui::View& content,
                                 std::function<bool()> shouldFocus);

}  // namespace core
