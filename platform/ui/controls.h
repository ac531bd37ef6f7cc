#pragma once
// Buttons, text fields and gestures: the views that take input. The
// inspector (and later the window) delivers taps, presses, typing and drags.

#include <functional>
#include <string>

#include "platform/ui/environment_keys.h"
#include "platform/ui/state.h"
#include "platform/ui/view.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {

struct ButtonStyleConfiguration {
  View label;
  bool isPressed = false;
  bool isEnabled = true;
  ColorScheme colorScheme = ColorScheme::light;
};

// How a button draws its label; it sees whether the button is pressed.
struct ButtonStyle {
  std::function<View(const ButtonStyleConfiguration&)> makeBody;

  // The label in the accent colour (grey when disabled), faded while pressed.
  static ButtonStyle automatic();
  // The label as it is, faded while pressed.
  static ButtonStyle plain();
};

struct ButtonStyleKey {
  using Value = ButtonStyle;
  static Value defaultValue() { return ButtonStyle::automatic(); }
};

// Runs the action on a tap while enabled.
View Button(std::function<void()> action, View label);
View Button(std::string title, std::function<void()> action);

class ButtonImpl final : public ViewImpl {
 public:
  struct Pressed {
    bool pressed = false;
  };
  ButtonImpl(std::function<void()> action, View label)
      : action_(std::move(action)), label_(std::move(label)) {}
  std::string typeName() const override { return "Button"; }
  void evaluate(Node& node, Evaluation& evaluation) const override;
  const std::function<void()>& action() const { return action_; }

 private:
  std::function<void()> action_;
  View label_;
};

// One line of editable text bound to a string; the placeholder shows while
// it is empty. It takes the width it is offered; a longer text scrolls
// sideways so that the caret stays inside, and shows only within the field.
View TextField(std::string placeholder, Binding<std::string> text);

class TextFieldImpl final : public ViewImpl {
 public:
  TextFieldImpl(std::string placeholder, Binding<std::string> text)
      : placeholder_(std::move(placeholder)), text_(std::move(text)) {}
  std::string typeName() const override { return "TextField"; }
  void evaluate(Node& node, Evaluation& evaluation) const override;
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override;
  void place(Node& node, LayoutContext& context) const override;
  const std::string& placeholder() const { return placeholder_; }
  const Binding<std::string>& text() const { return text_; }
  // Where typing goes, as a byte offset into the text (on a character
  // boundary); the end unless editing moved it. The selection lies between
  // the anchor and the caret; npos: none.
  struct Editing {
    std::size_t caret = std::string::npos;
    std::size_t anchor = std::string::npos;
    // How far the line is scrolled to the leading side, in points.
    double scroll = 0;
  };
  static std::size_t caret(Node& node);
  // Where the selection began; the caret when nothing is selected.
  static std::size_t anchor(Node& node);
  // The line the field shows (its text, or the placeholder); nullptr: none.
  static const Node* line(const Node& node);
  // How far from the line's leading edge a byte offset of the text lies,
  // measured as layout measured the line; 0 without a line.
  static double advanceTo(const Node& node, std::size_t offset);

 private:
  std::string placeholder_;
  Binding<std::string> text_;
};

struct DragValue {
  Point startLocation;
  Point location;
  Size translation;
  // Points per second, over the last moments of the drag.
  Size velocity;
};

// A drag that begins once the finger has moved minimumDistance points.
struct DragGesture {
  double minimumDistance = 10;
  std::function<void(const DragValue&)> onChanged;
  std::function<void(const DragValue&)> onEnded;
};

class GestureModifier;
class HitTestingModifier;

}  // namespace platform::ui
