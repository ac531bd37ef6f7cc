#pragma once
// Drives a whole window as a person does, headless or in a desktop window:
// finds what a person can reach (window_elements.h: the hosted trees'
// elements, a navigation bar's buttons, an alert's actions, what a sheet
// shows) by accessibility identifier or label, and taps and types through
// the window's own input: touches go through sendPointerEvent's hit testing
// (bars, alerts and gesture recognisers first), text through the window's
// keyboard path to the focused field. Events are stamped on the
// application's clock. Main thread only.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/input/window_elements.h"

namespace platform::ui::controllers {
class View;
class Window;
}  // namespace platform::ui::controllers

namespace platform::ui {

class WindowInspector {
 public:
  explicit WindowInspector(controllers::Window& window);

  controllers::Window& window() const { return *window_; }

  // What a person can reach, from the back (lays the window out).
  std::vector<WindowElement> elements() const;
  // The topmost element with the accessibility identifier, or the label;
  // with `within`, only what that view shows (it or its subviews). None
  // when there is none.
  std::optional<WindowElement> find(std::string_view identifier,
                                    const controllers::View* within = nullptr) const;
  std::optional<WindowElement> findLabel(std::string_view label,
                                         const controllers::View* within = nullptr) const;

  // A touch down and up at the centre of the element's frame, or at a point
  // in window points: whatever is on top there takes it. Whether the window
  // took the touch.
  bool tap(const WindowElement& element);
  bool tapAt(Point windowPoint);
  // Taps the element with the identifier; false when there is none.
  bool tap(std::string_view identifier);
  // Types a character at a time into whatever has the keyboard's focus
  // after each key, as a keyboard does; false when a key reached no field.
  bool typeText(std::string_view text);
  // Taps the field first.
  bool typeText(const WindowElement& field, std::string_view text);

 private:
  std::shared_ptr<controllers::Window> window_;
};

}  // namespace platform::ui
