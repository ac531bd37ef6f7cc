#pragma once
// The one input model: what the desktop window and the inspector hand to a
// window. Locations are in the window's points, timestamps on the tree's
// clock.

#include <chrono>
#include <string>

#include "platform/ui/geometry.h"

namespace platform::ui {

enum class PointerPhase { down, move, up, cancel };

struct PointerEvent {
  PointerPhase phase = PointerPhase::down;
  Point location;
  std::chrono::nanoseconds timestamp{};
  // A down's place in a run of presses the desktop counts as one (within
  // its double-click time and distance): 2 for a double click's second.
  int pressCount = 1;
};

// A wheel or touchpad scroll; positive deltas move the content up or left.
struct ScrollEvent {
  Point location;
  double deltaX = 0;
  double deltaY = 0;
  std::chrono::nanoseconds timestamp{};
};

// From the input method and the editing keys, to the view with keyboard
// focus: insert types text at the caret, in place of the selection (what the
// input method commits, a key at a time or a whole composition);
// deleteBackward removes the selection or the character before the caret,
// deleteForward the selection or the character after it; the moves go a
// character back or forward, or to the start or the end (with
// extendsSelection the selection grows or shrinks to there instead);
// selectAll selects the whole text; commit ends editing (Return): the field
// keeps its text, the focus goes.
enum class TextInputKind {
  insert,
  deleteBackward,
  deleteForward,
  moveBackward,
  moveForward,
  moveToStart,
  moveToEnd,
  selectAll,
  commit,
};

struct TextInputEvent {
  TextInputKind kind = TextInputKind::insert;
  std::string text;
  bool extendsSelection = false;
};

}  // namespace platform::ui
