#pragma once
// Walks a window's screens as a person would, one screen at a time: waits
// until the screen it expects is the one on top and at rest (and, in a
// desktop window, painted), and only then looks at it or acts on it. What is
// shown is read from the controllers and the inspector; how to act on it is
// a Hand's business (a click through the window, a tap on the tree, keys).
// A screen that does not come fails the walk naming the screen expected and
// the one found. Main thread only; the waits pump the main queue.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/geometry.h"
#include "platform/ui/node.h"
#include "platform/ui/render/pixel.h"
#include "platform/ui/view_tree.h"

namespace core {
class WebViewController;
}

namespace demo {

struct Located {
  // The element's centre in window points.
  platform::ui::Point windowPoint;
  // Its node, in the tree of the hosting view that shows it.
  std::shared_ptr<platform::ui::ViewTree> tree;
  platform::ui::Node* node = nullptr;
  // What a screen reader reads for it (a row's name).
  std::string label;

  // Whether a person can use it: it and its ancestors are not disabled.
  bool isEnabled() const;
  bool isSelected() const;
  std::string text() const;
};

// The topmost element of a hosted tree with the accessibility identifier
// that a person can reach in `view`'s window and `view` shows (the window:
// everything in reach).
std::optional<Located> locate(const platform::ui::controllers::View& view,
                              std::string_view identifier);

// What the window shows on top.
struct ShownScreen {
  // The topmost presented controller (the window's root when none is).
  std::shared_ptr<platform::ui::controllers::ViewController> presentation;
  // Within it, the front child down to the controller with no shown child.
  std::shared_ptr<platform::ui::controllers::ViewController> controller;
  // A hosted page's controller, when the screen is one.
  core::WebViewController* page = nullptr;
  // The page's Continue in window points, when a walk waited for the page.
  std::optional<platform::ui::Rect> pageContinue;

  explicit operator bool() const { return controller != nullptr; }
  std::optional<Located> locate(std::string_view identifier) const;
  // Whether the screen's trees hold a view of the type ("Status").
  bool has(std::string_view typeName) const;
  // The texts of its native trees and its navigation bar's buttons, as
  // they show and as a screen reader reads them.
  std::vector<std::string> texts() const;
};

ShownScreen shownScreen(const platform::ui::controllers::Window& window);

// Empty when the screen is at rest: nothing is being presented or
// dismissed, no transition or view animation runs, the screen has appeared
// and its trees are up to date with no animation under way but those that
// run for ever (a spinner). Otherwise what still moves.
std::string unrest(const ShownScreen& screen);

// Whether a text is a translation key shown in place of its text
// ("common.generic.exit_title").
bool looksLikeTranslationKey(std::string_view text);

// The id of a hosted page's Continue button.
inline constexpr const char* kPageContinueId = "continue";

// How a walk acts on what it found.
class Hand {
 public:
  virtual ~Hand() = default;
  // Presses a button or a row.
  virtual void press(const Located& control) = 0;
  virtual void type(const Located& field, std::string_view text) = 0;
  // Presses the element of a hosted page with this id: by the page's script,
  // as the page's own automatic mode does.
  virtual void pressOnPage(core::WebViewController& page, std::string_view elementId);
  // Resizes the window as a person does; returns once the window took its
  // new size. Throws WalkFailure where it cannot (this hand cannot).
  virtual void resizeWindow(int width, int height);
};

// Taps and types through the window's own input with the window inspector
// (platform/ui/input/window_inspector.h): for windows without a desktop.
class InspectorHand final : public Hand {
 public:
  explicit InspectorHand(platform::ui::controllers::Window& window) : window_(window) {}
  void press(const Located& control) override;
  void type(const Located& field, std::string_view text) override;

 private:
  platform::ui::controllers::Window& window_;
};

class WalkFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScreenWalker {
 public:
  // A screen the walker knows by sight.
  struct Screen {
    std::string name;
    std::function<bool(const ShownScreen&)> shows;
  };

  struct Options {
    // A step that takes longer is taken for a hang.
    std::chrono::milliseconds stepLimit{60000};
    // The window's paints so far; none for a window nothing paints.
    std::function<int()> paintedFrames;
    // Why the walk cannot go on (the run ended, the window closed); empty
    // while it can.
    std::function<std::string()> interruption;
    // What the window shows at a point, as its screenshot would; none where
    // it cannot be read (a page then counts as shown on its own word).
    std::function<std::optional<platform::ui::Pixel>(platform::ui::Point)> shownPixel;
    // Whether a text shown is one of the walk's own left in English where
    // the displayed language has its own; none: no such check.
    std::function<bool(std::string_view text)> leftInEnglish = {};
  };

  // `screens` names what the walk may find, the most particular first.
  ScreenWalker(platform::ui::controllers::Window& window, Hand& hand, std::vector<Screen> screens,
               Options options);

  Hand& hand() const { return hand_; }
  // Follows each screen's name in messages ("of the classic flow").
  void setContext(std::string context) { context_ = std::move(context); }

  // Waits until the named screen shows at rest, `ready` holds on it (what
  // it waits for is `readyText`) and the window painted it; checks its
  // texts. Throws WalkFailure naming it and what was shown instead.
  ShownScreen waitFor(const std::string& name, const std::function<bool(const ShownScreen&)>& ready,
                      const std::string& readyText);
  ShownScreen waitFor(const std::string& name) { return waitFor(name, {}, {}); }

  // Waits until a hosted page other than `previous` shows at rest, its
  // Continue enabled, its own script saw it rendered at its view's size
  // while visible, and the window shows its Continue and painted a frame
  // since. Its texts are checked
  // as well, and a Continue outside the window is noted.
  ShownScreen waitForPage(const std::string& name,
                          const std::weak_ptr<platform::ui::controllers::ViewController>& previous);

  // While the walk waits for something else, `action` runs once the first
  // time the named screen shows at rest and painted (the loading screen
  // shows only for a while).
  void onPassing(std::string name, std::function<void(const ShownScreen&)> action);
  // Drops the actions of screens that did not show.
  void forgetPassing();

  // Notes each text of the screen that is a translation key, or left in
  // English (Options::leftInEnglish); the walk goes on. Each screen waited
  // for or passed is checked.
  void checkTexts(const ShownScreen& screen, const std::string& name);
  // "the primer of the classic flow shows the translation key \"...\"", ...
  const std::vector<std::string>& problems() const { return problems_; }

  // The name of what the window shows, and whether it is at rest.
  std::string describe(const ShownScreen& screen) const;

 private:
  // `wanted` sees every check, at rest or not; it counts only at rest.
  // `confirm`, when given, looks at what the window shows after each paint.
  ShownScreen waitUntil(const std::string& what,
                        const std::function<bool(const ShownScreen&, bool atRest)>& wanted,
                        const std::function<bool(const ShownScreen&)>& confirm = {});
  bool named(const ShownScreen& screen, const std::string& name) const;
  void checkText(const std::string& name, std::string_view text);
  void note(const std::string& problem);

  platform::ui::controllers::Window& window_;
  Hand& hand_;
  std::vector<Screen> screens_;
  Options options_;
  std::string context_;
  struct Passing {
    std::string name;
    std::function<void(const ShownScreen&)> action;
    std::optional<int> paintedAtRest = {};
  };
  std::vector<Passing> passing_;
  std::vector<std::string> problems_;
};

}  // namespace demo
