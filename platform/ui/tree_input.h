#pragma once
// Input to a declarative tree, in the tree's coordinates: what a window hands
// to a hosted tree and what the inspector sends. A touch presses the button
// under it (it acts when let go inside), taps a tap gesture that it did not
// move past the slop, becomes a drag once it passes a drag gesture's minimum
// distance (a drag takes the touch from buttons and taps), or scrolls the
// scroll view it is in. Disabled controls and views that take no hits get
// nothing. After each event the tree updates. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/input_events.h"
#include "platform/ui/node.h"
#include "platform/ui/velocity.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {

// How far a touch may move and still be a tap, in points.
inline constexpr double kTapSlop = 10;

// The node a touch at the point lands on: the topmost that paints there,
// has a content shape or is a scroll view, within clips, outside views that
// take no hits. nullptr: none.
Node* hitTest(Node& root, Point point);
// The control that takes a tap at the point (a button, a text field, a tap
// gesture), enabled or not; nullptr: none.
Node* tapTarget(Node& root, Point point);
// The text field at or first below the node.
Node* firstTextField(Node& node);
// The control an accessibility element's node stands for: the node itself,
// or a modifier around it or under it on the same view, that takes taps;
// nullptr: none.
Node* controlOf(Node& node);

class TreeInput {
 public:
  // A down where nothing of the tree is is not taken; the rest of a touch
  // goes where its down went. Returns whether the tree took the event.
  bool pointer(ViewTree& tree, const PointerEvent& event);
  // Scrolls, for each axis of the event, the innermost scroll view along
  // that axis under the point that can still move that way; false when
  // none could.
  static bool scroll(ViewTree& tree, const ScrollEvent& event);
  bool tracking() const { return touch_.has_value(); }
  // Whether the touch in progress can do anything here: a control to tap, a
  // drag gesture, or a scroll view with room to move lies under it.
  bool usesTouch() const;
  // Whether the last touch that ended ran something: a button's or a tap
  // gesture's action, or a drag's end.
  bool acted() const { return acted_; }
  // Whether the last touch that ended was a drag (or scrolled).
  bool dragged() const { return dragged_; }

  // To the text field with keyboard focus; false when there is none or it is
  // disabled. The field's text, caret and selection change as the event
  // asks (text/text_editing.h); commit ends editing (the field keeps its text).
  static bool text(ViewTree& tree, const TextInputEvent& event);
  // What a tap on an enabled control does, without a touch: a button acts, a
  // text field takes keyboard focus, a tap gesture runs; `link` (a run of
  // the node's text) opens. False when it did nothing. The caller updates
  // the tree.
  static bool activate(ViewTree& tree, Node& control,
                       const std::optional<std::string>& link = std::nullopt);
  // What is selected in the enabled text field with keyboard focus; empty
  // when nothing is.
  static std::string selectedText(ViewTree& tree);
  // Gives an enabled text field keyboard focus, its caret at the end and
  // nothing selected; nullptr takes focus away. False for anything that
  // cannot have it.
  static bool focus(ViewTree& tree, Node* field);

 private:
  struct Drag {
    std::shared_ptr<NodeLink> node;
    bool began = false;
  };
  struct Touch {
    Point start;
    Point last;
    VelocityTracker velocity;
    // Past the tap slop at some point.
    bool moved = false;
    std::shared_ptr<NodeLink> tapTarget;
    std::shared_ptr<NodeLink> pressed;
    std::vector<Drag> drags;
    std::shared_ptr<NodeLink> scrollView;
    Point scrollStart;
    bool scrolling = false;
  };

  void down(ViewTree& tree, Point location, std::chrono::nanoseconds timestamp);
  void move(Point location, std::chrono::nanoseconds timestamp);
  void end(ViewTree& tree, bool cancelled);
  // A drag or a scroll took the touch: buttons and taps get nothing more.
  void giveUpTap();
  void setPressed(bool pressed);
  bool dragging() const;

  std::optional<Touch> touch_;
  bool acted_ = false;
  bool dragged_ = false;
};

}  // namespace platform::ui
