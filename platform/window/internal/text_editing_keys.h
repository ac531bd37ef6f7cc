#pragma once
// The keys that edit the focused text field on a desktop: Left and Right (a
// character), Home and End, with Shift to select; Delete; and the shortcuts
// Ctrl+A (select all), Ctrl+X, Ctrl+C and Ctrl+V through the desktop's
// clipboard. Keys the focused text does not take pass on.

#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/input_events.h"

namespace platform::window::detail {

// The edit a key press asks of the focused text; none for other keys.
std::optional<ui::TextInputEvent> textEditingKey(guint key, GdkModifierType modifiers);

// What the shortcuts act on: the window's focused text.
struct TextEditingTarget {
  // Hands an edit to the focused text; false when nothing has focus.
  std::function<bool(const ui::TextInputEvent&)> send;
  // Whether a text has focus.
  std::function<bool()> hasFocus;
  // What is selected there; empty when nothing is.
  std::function<std::string()> selectedText;
};

// The shortcuts as a controller for the window. The target is held weakly:
// a paste that arrives after it went is dropped.
GtkEventController* textEditingShortcuts(std::weak_ptr<TextEditingTarget> target);

// Pasted text on one line: each line break becomes a space.
std::string oneLine(std::string text);

}  // namespace platform::window::detail
