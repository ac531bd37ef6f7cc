#pragma once
// A walk's hand that has only the keyboard, through the X server: Tab or
// Shift+Tab, a key at a time, until the window's keyboard focus is on the
// element (the shorter way round), then Space; text typed a key at a time.
// Each key waits until the window moved its focus, never on time.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "demo/screen_walker.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/node.h"

namespace demo::testing {

class KeyboardHand final : public Hand {
 public:
  // `key` presses one key ("Tab", "shift+Tab", "space"); `type` types text
  // and tells whether the window took each character.
  KeyboardHand(platform::ui::controllers::Window& window,
               std::function<void(const std::string&)> key,
               std::function<bool(const std::string&)> type, std::chrono::milliseconds patience)
      : window_(window), key_(std::move(key)), type_(std::move(type)), patience_(patience) {}

  void press(const Located& control) override {
    focus(describe(control),
          [&](const platform::ui::WindowElement& element) { return holds(control, element); });
    key_("space");
  }

  // Tab onto a field gives it the caret.
  void type(const Located& field, std::string_view text) override {
    focus(describe(field), [&](const platform::ui::WindowElement& element) {
      return element.editsText && holds(field, element);
    });
    if (!type_(std::string(text))) {
      throw WalkFailure("the window did not take \"" + std::string(text) + "\" typed");
    }
  }

  using Wanted = std::function<bool(const platform::ui::WindowElement&)>;

  // Moves the focus onto the element `wanted` picks (a bar button, an
  // alert's action) and presses `activation` ("space", "Return").
  void press(const std::string& what, const Wanted& wanted,
             const std::string& activation = "space") {
    focus(what, wanted);
    key_(activation);
  }

  // Keys that moved the focus so far.
  int focusMoves() const { return moves_; }

 private:
  static std::string describe(const Located& located) {
    const auto text = located.text();
    return text.empty() ? "the element at " + std::to_string(located.windowPoint.x) + "," +
                              std::to_string(located.windowPoint.y)
                        : "\"" + text + "\"";
  }

  // The element is the located node or lies within it (a field within its
  // marked box).
  static bool holds(const Located& located, const platform::ui::WindowElement& element) {
    if (!element.node || element.tree != located.tree) return false;
    for (const auto* node = element.node->node; node; node = node->parent()) {
      if (node == located.node) return true;
    }
    return false;
  }

  void focus(const std::string& what, const Wanted& wanted) {
    // Each element once each way round is more than enough.
    for (int left = 2 * static_cast<int>(platform::ui::windowElements(window_).size()) + 2;
         left > 0; --left) {
      std::vector<platform::ui::WindowElement> focusable;
      for (auto& element : platform::ui::windowElements(window_)) {
        if (element.takesFocus()) focusable.push_back(std::move(element));
      }
      const auto focused = platform::ui::keyboardFocusedElement(window_);
      if (focused && wanted(*focused)) return;
      std::optional<std::size_t> target;
      std::optional<std::size_t> from;
      for (std::size_t i = 0; i < focusable.size(); ++i) {
        if (!target && wanted(focusable[i])) target = i;
        if (focused && platform::ui::sameElement(focusable[i].key, focused->key)) from = i;
      }
      if (!target) throw WalkFailure("nothing the keyboard reaches is " + what);
      const std::size_t count = focusable.size();
      // From no focus Tab goes to the first element, Shift+Tab to the last.
      const std::size_t forward = from ? (*target + count - *from) % count : *target + 1;
      const std::size_t backward = from ? (*from + count - *target) % count : count - *target;
      const auto before = window_.keyboardFocus();
      key_(forward <= backward ? "Tab" : "shift+Tab");
      if (!platform::MainQueue::runUntil([&] { return window_.keyboardFocus() != before; },
                                         patience_)) {
        throw WalkFailure("the keyboard focus did not move towards " + what);
      }
      ++moves_;
    }
    throw WalkFailure("the keyboard focus never reached " + what);
  }

  platform::ui::controllers::Window& window_;
  std::function<void(const std::string&)> key_;
  std::function<bool(const std::string&)> type_;
  std::chrono::milliseconds patience_;
  int moves_ = 0;
};

}  // namespace demo::testing
