#pragma once
// A walk's hand that has only the keyboard, through the X server: Tab or
// Shift+Tab, a key at a time, until the window's keyboard focus is on the
// element (the shorter way round), then Space; text typed a key at a time;
// on a hosted page, Tab until the page's element has the keyboard, then
// Return. Each key waits until the focus moved, never on time.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/web-bridge/web_view_controller.h"
#include "demo/screen_walker.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/node.h"

namespace demo::testing {

// What has the keyboard on a hosted page: the id of the page's element,
// "page" for the page itself (the demo's sample page rings its content
// then), empty for nothing; and where its ring shows, in the page's points,
// in what colour ("rgb(r, g, b)"), empty when it shows none, and the page's
// background colour.
struct PageFocus {
  std::string what;
  platform::ui::Point ring;
  std::string colour;
  std::string background;
};

// Asks the page; waits for its answer.
inline PageFocus pageFocus(core::WebViewController& page, std::chrono::milliseconds patience) {
  static constexpr const char* script = R"((function () {
    if (!document.hasFocus()) return "";
    const itself = document.activeElement === document.body;
    const focused = itself ? document.querySelector("main") : document.activeElement;
    const box = focused.getBoundingClientRect();
    const style = getComputedStyle(focused);
    const offset = parseFloat(style.outlineOffset) + parseFloat(style.outlineWidth) / 2;
    const colour = style.outlineStyle === "none" || !parseFloat(style.outlineWidth)
        ? "" : style.outlineColor;
    return [itself ? "page" : focused.id, box.left - offset, box.top + box.height / 2,
            colour, getComputedStyle(document.body).backgroundColor].join("|");
  })())";
  const auto answer = scriptAnswer(page, script, patience);
  if (!answer) throw WalkFailure("the page did not say what has the keyboard");
  std::vector<std::string> parts;
  for (std::size_t from = 0;;) {
    const auto bar = answer->find('|', from);
    parts.push_back(answer->substr(from, bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  if (parts.size() != 5) return {};
  return {parts[0], {std::stod(parts[1]), std::stod(parts[2])}, parts[3], parts[4]};
}

class KeyboardHand : public Hand {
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
    key_(activation_);
  }

  // The key that acts on a control the walk presses: "space" (the default)
  // or "Return".
  void actWith(std::string key) { activation_ = std::move(key); }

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

  // Tab, a key at a time, until the element has the keyboard, then Return.
  void pressOnPage(core::WebViewController& page, std::string_view elementId) override {
    for (int left = 8; left > 0; --left) {
      const auto before = pageFocus(page, patience_);
      if (before.what == elementId) {
        key_("Return");
        return;
      }
      keyOnPage(page, "Tab", before);
    }
    throw WalkFailure("the keyboard never reached the page's " + std::string(elementId));
  }

  // Presses `key` on the page and waits until the keyboard is somewhere
  // else than `before` (and somewhere); returns where.
  PageFocus keyOnPage(core::WebViewController& page, const std::string& key,
                      const PageFocus& before) {
    key_(key);
    ++moves_;
    PageFocus now;
    const auto moved = [&] {
      now = pageFocus(page, patience_);
      if (const auto element = platform::ui::keyboardFocusedElement(window_)) {
        now = {element->label, element->frame.center(), "the kit's", {}};
      }
      return !now.what.empty() && now.what != before.what;
    };
    const auto until = std::chrono::steady_clock::now() + patience_;
    // Each answer asked for once the last came: the window takes keys meanwhile.
    while (!moved()) {
      if (std::chrono::steady_clock::now() > until) {
        throw WalkFailure(key + " on the page left the keyboard on \"" + now.what +
                          "\" (it was on \"" + before.what + "\")");
      }
    }
    return now;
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
  std::string activation_ = "space";
  int moves_ = 0;
};

}  // namespace demo::testing
