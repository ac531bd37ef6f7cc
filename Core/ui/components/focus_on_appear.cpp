#include "Core/ui/components/focus_on_appear.h"

#include "platform/dispatch/main_queue.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

namespace {

struct FocusOnAppear {
  ui::View content;
  std::function<bool()> shouldFocus;

  ui::View body() const {
    auto isFocused = ui::useFocusState<bool>();
    return content.accessibilityFocused(isFocused.binding())
        .onAppear([isFocused, shouldFocus = shouldFocus] {
          if (!shouldFocus()) return;
          // A write after the view has gone changes only the state's copy.
          platform::mainQueue()->async([isFocused] { isFocused.set(true); });
        });
  }
};

}  // namespace

ui::View focusOnAppear(const ui::View& content, std::function<bool()> shouldFocus) {
  return FocusOnAppear{content, std::move(shouldFocus)};
}

}  // namespace core
