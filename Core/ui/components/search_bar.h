#pragma once
// A one-line search field bound to its owner's string: its own placeholder
// while the string is empty, a search icon then and a clear button once
// something is typed. It neither filters nor submits; the owner watches the
// string. It keeps no state: focus and keyboard are left as they are on clear.

#include <string>

#include "platform/ui/state.h"
#include "platform/ui/view.h"

namespace core {

struct SearchBar {
  // The theme and the font family are read from the environment in `body`.
  SearchBar(std::string placeholder, platform::ui::Binding<std::string> text,
            std::string clearButtonAccessibilityLabel)
      : placeholder(std::move(placeholder)),
        text(std::move(text)),
        clearButtonAccessibilityLabel(std::move(clearButtonAccessibilityLabel)) {}

  // Shown verbatim while the text is empty; the field's spoken label.
  std::string placeholder;
  platform::ui::Binding<std::string> text;
  std::string clearButtonAccessibilityLabel;

  platform::ui::View body() const;
};

}  // namespace core
