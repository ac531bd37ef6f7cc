#pragma once
// Where the pointer rests, for what comes under it without a move. The
// toolkit finds the widget under the pointer only when the pointer moves:
// a page that shows under a still pointer, or goes from under it, leaves
// the next press with the widget that lay there before (the kit's screen
// under a page, a page that went), and the click is lost. Once the pages
// are laid out anew, the last motion goes through the toolkit again where
// the pointer still rests: the toolkit finds the widget under it, tells
// both of the crossing, and the page learns where the pointer is, as a
// move by a pixel would tell it. Main thread only.

#include <gtk/gtk.h>

#include <memory>

namespace platform::window::detail {

class RestingPointer {
 public:
  RestingPointer() = default;
  ~RestingPointer() { cancel(); }
  RestingPointer(const RestingPointer&) = delete;
  RestingPointer& operator=(const RestingPointer&) = delete;

  // An event on its way to the screen's widgets: a motion is kept.
  void note(GdkEvent* event);
  // What lies under the pointer in `widget` changed: after the frame that
  // lays it out, the last motion goes through again, unless the pointer
  // moved since (its own motion comes), a button is held (a drag keeps its
  // widget) or it left the window.
  void underItChanged(GtkWidget* widget);
  // Nothing more goes through.
  void cancel();

 private:
  static void afterFrame(GdkFrameClock* clock, gpointer self);
  void moveAgain() const;

  std::shared_ptr<GdkEvent> motion_;
  GdkFrameClock* clock_ = nullptr;  // referenced while waiting for its frame
  gulong frameSignal_ = 0;
};

}  // namespace platform::window::detail
