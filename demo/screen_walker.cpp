/*
 * Polls a window through the main queue until an expected screen is on top, at rest and painted,
 * then returns it and checks its wording. shownScreen finds the front controller and unrest tells
 * what still moves; waitUntil combines the two, while waitFor and waitForPage supply the condition
 * that ends the wait. Hosted pages take a longer path: a script reports the button, its colour and
 * the text asynchronously, and the window's pixels are then compared with that answer. Actions for
 * passing screens run inside the same polling loop. Wording problems collect in one list and the
 * walk goes on, while timeouts and interruptions throw WalkFailure.
 */
#include "demo/screen_walker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <ranges>
#include <sstream>

#include "Core/web-bridge/web_view_controller.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/view_animation.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/input/window_inspector.h"
#include "platform/ui/inspector.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/text.h"

namespace demo {

namespace controllers = platform::ui::controllers;
namespace ui = platform::ui;
using ui::Point;

namespace {

// What the page's script answers once the page shows its Continue enabled
// and has rendered two frames since it last became visible: "shown", then
// as JSON the button's rectangle and colour, the viewport's size and the
// page's text.
constexpr const char* kPageRendered = R"((function () {
  if (window.walkerFrames === undefined) {
    window.walkerFrames = 0;
    const step = function () { window.walkerFrames++; requestAnimationFrame(step); };
    requestAnimationFrame(step);
    document.addEventListener("visibilitychange", function () {
      window.walkerShownAt = undefined;
    });
  }
  const button = document.getElementById("continue");
  if (!button || button.disabled || document.visibilityState !== "visible") {
    window.walkerShownAt = undefined;
    return "waiting";
  }
  if (window.walkerShownAt === undefined) window.walkerShownAt = window.walkerFrames;
  if (window.walkerFrames - window.walkerShownAt < 2) return "waiting";
  const box = button.getBoundingClientRect();
  return "shown " + JSON.stringify({
    button: [box.left, box.top, box.width, box.height],
    colour: getComputedStyle(button).backgroundColor.match(/\d+/g).slice(0, 3).map(Number),
    viewport: [window.innerWidth, window.innerHeight],
    text: document.body.innerText,
  });
})())";

// What a page answered once it showed.
struct PageAnswer {
  // In the page's own viewport coordinates; waitForPage converts it to window points before
  // comparing it with the window.
  ui::Rect button;
  // Red, green and blue as the first three numbers of the computed style: "rgb(10, 132, 255)"
  // gives 10, 132, 255, and an alpha after them is dropped.
  int colour[3] = {0, 0, 0};
  ui::Size viewport;
  std::string text;
};

// Parsing is told not to throw, so malformed text yields a discarded value; the first at() on it
// throws instead. The one catch therefore covers bad JSON, missing fields and wrong types alike,
// and the caller sees an empty result.
std::optional<PageAnswer> pageAnswer(std::string_view json) {
  const auto value = nlohmann::json::parse(json, nullptr, false);
  try {
    PageAnswer answer;
    const auto& button = value.at("button");
    answer.button = {button.at(0).get<double>(), button.at(1).get<double>(),
                     button.at(2).get<double>(), button.at(3).get<double>()};
    for (int i = 0; i < 3; ++i) answer.colour[i] = value.at("colour").at(i).get<int>();
    answer.viewport = {value.at("viewport").at(0).get<double>(),
                       value.at("viewport").at(1).get<double>()};
    answer.text = value.at("text").get<std::string>();
    return answer;
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

// Climbs to the root because a hidden ancestor hides the view without changing the view's own
// flags. Alpha is tested view by view, not multiplied: 0.5 inside 0.5 still counts as shown.
bool shown(const controllers::View& view) {
  for (const controllers::View* at = &view; at; at = at->superview().get()) {
    if (at->isHidden() || at->alpha() <= 0) return false;
  }
  return true;
}

// A controller whose view is not loaded, or is in no window, counts as off screen.
bool onScreen(const controllers::ViewController& controller) {
  const auto& view = controller.viewIfLoaded();
  return view && view->window() && shown(*view);
}

// The shown hosting views front to back (the last subview is on top), until
// `visit` returns true; whether it did.
bool forEachTree(const controllers::View& view,
                 const std::function<bool(const controllers::HostingView&)>& visit) {
  // A hidden view ends the descent, so nothing beneath it is visited. Ancestors above the starting
  // view are not looked at here.
  if (view.isHidden() || view.alpha() <= 0) return false;
  // Subviews come before the view itself because they are drawn over it.
  for (const auto& subview : std::views::reverse(view.subviews())) {
    if (forEachTree(*subview, visit)) return true;
  }
  // Trees without a root are passed over, so `visit` may use the tree and its root without testing
  // them.
  const auto* hosting = dynamic_cast<const controllers::HostingView*>(&view);
  return hosting && hosting->tree() && hosting->tree()->root() && visit(*hosting);
}

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Text of nothing but whitespace ends here; going on would call substr with npos, which throws.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// Streaming a double leaves out trailing zeros: 60000 ms reads "60" and 1500 ms reads "1.5".
std::string seconds(std::chrono::milliseconds limit) {
  std::ostringstream text;
  text << static_cast<double>(limit.count()) / 1000;
  return text.str();
}

}  // namespace

bool Located::isEnabled() const {
  return node->environment().get<ui::IsEnabledKey>();
}

// The trait is held by the inspector's elements, not by the node, so the element is looked up
// again by its node. A node that is not in the reading order counts as not selected.
bool Located::isSelected() const {
  for (const auto& element : ui::Inspector(tree).readingOrder()) {
    if (element.node == node) return element.traits.contains(ui::AccessibilityTraits::isSelected());
  }
  return false;
}

std::string Located::text() const {
  return ui::textContent(*node);
}

std::optional<Located> locate(const controllers::View& view, std::string_view identifier) {
  const auto window = view.window();
  if (!window) return std::nullopt;
  const auto element = ui::WindowInspector(*window).find(identifier, &view);
  // Located's methods dereference the node and use the tree unchecked, so a match lacking either
  // is treated as not found.
  if (!element || !element->tree || !element->node || !element->node->node) return std::nullopt;
  return Located{element->frame.center(), element->tree, element->node->node, element->label};
}

// Searches beneath the front controller, a narrower range than texts(), which reads the whole
// presentation.
std::optional<Located> ShownScreen::locate(std::string_view identifier) const {
  if (!controller || !controller->isViewLoaded()) return std::nullopt;
  return demo::locate(*controller->view(), identifier);
}

bool ShownScreen::has(std::string_view typeName) const {
  bool found = false;
  if (!controller || !controller->isViewLoaded()) return false;
  forEachTree(*controller->view(), [&](const controllers::HostingView& hosting) {
    found = found || ui::Inspector(hosting.tree()).findFirst(typeName) != nullptr;
    return found;
  });
  return found;
}

// Starts at the presentation, so text in containers around the front controller is collected too.
// One text may appear several times, as a label and again as a Text node; note() keeps a repeated
// problem from being listed twice.
std::vector<std::string> ShownScreen::texts() const {
  std::vector<std::string> texts;
  if (!presentation || !presentation->isViewLoaded()) return texts;
  forEachTree(*presentation->view(), [&](const controllers::HostingView& hosting) {
    const ui::Inspector inspector(hosting.tree());
    for (const auto& element : inspector.readingOrder()) {
      for (const auto* text : {&element.label, &element.value}) {
        if (!text->empty()) texts.push_back(*text);
      }
    }
    for (const auto* node : inspector.findAll("Text")) texts.push_back(ui::textContent(*node));
    // False keeps forEachTree going, so the trees behind the front one are read as well.
    return false;
  });
  // The navigation bar's buttons: their titles and what a screen reader says.
  const auto navigation = controller ? controller->navigationController() : nullptr;
  // The bar shows the item of the navigation's top controller, which may be a container around the
  // front controller.
  if (navigation && !navigation->isNavigationBarHidden() && navigation->topViewController()) {
    auto& item = navigation->topViewController()->navigationItem();
    for (const auto* button : {item.leftBarButtonItem().get(), item.rightBarButtonItem().get()}) {
      if (!button) continue;
      if (button->title()) texts.push_back(*button->title());
      if (button->accessibilityLabel()) texts.push_back(*button->accessibilityLabel());
    }
  }
  return texts;
}

// Alternates between two steps until neither leads further: go to what is presented, else go to
// the front child. If root R presents navigation N whose top is H, the presentation is N and the
// controller is H. A window without a root gives an empty screen.
ShownScreen shownScreen(const controllers::Window& window) {
  ShownScreen screen;
  auto at = window.rootViewController();
  if (!at) return screen;
  screen.presentation = at;
  while (true) {
    // Tested again at each level and before the children, since a presented controller covers
    // those of its presenter.
    if (const auto& presented = at->presentedViewController()) {
      at = presented;
      screen.presentation = at;
      continue;
    }
    std::shared_ptr<controllers::ViewController> next;
    // A navigation's top controller is taken even if its view is not on screen yet; unrest() then
    // gives a reason to wait.
    if (const auto* navigation = dynamic_cast<const controllers::NavigationController*>(at.get())) {
      next = navigation->topViewController();
    } else {
      // The last child that is on screen wins, in the same back-to-front order as subviews.
      for (const auto& child : std::views::reverse(at->children())) {
        if (onScreen(*child)) {
          next = child;
          break;
        }
      }
    }
    if (!next) break;
    at = next;
  }
  screen.controller = at;
  // Null when the front controller is no page. The pointer does not own the page; `controller`
  // beside it keeps it alive.
  screen.page = dynamic_cast<core::WebViewController*>(at.get());
  return screen;
}

// Returns the first reason found, going from the whole presentation down to single trees. The test
// for an empty screen must stay first, as the following lines dereference both controllers.
std::string unrest(const ShownScreen& screen) {
  if (!screen) return "nothing is shown";
  if (screen.presentation->isBeingPresented()) return "it is being presented";
  if (screen.presentation->isBeingDismissed()) return "it is being dismissed";
  if (screen.controller->transitionCoordinator()) return "a transition runs";
  // This list is not limited to the given screen, so an animation in another view also delays the
  // walk.
  if (!controllers::runningAnimations().empty()) return "a view animation runs";
  if (screen.controller->appearance() != controllers::ViewController::Appearance::appeared) {
    return "it has not appeared yet";
  }
  if (!onScreen(*screen.controller)) return "it is hidden";
  // The page's view can be hidden while its controller's view shows, so it needs its own test.
  if (screen.page && screen.page->pageView() && !shown(*screen.page->pageView())) {
    return "its page is hidden";
  }
  std::string moving;
  forEachTree(*screen.controller->view(), [&](const controllers::HostingView& hosting) {
    if (hosting.tree()->needsUpdate()) {
      moving = "an update of it is pending";
    } else {
      for (const auto& animation : hosting.tree()->activeAnimations()) {
        // An animation without an end is ignored; waiting for a spinner would otherwise use up the
        // whole step limit.
        if (animation.end) moving = "an animation in it runs";
      }
    }
    return !moving.empty();
  });
  return moving;
}

// A key starts with a lower-case letter, has at least one dot, and otherwise holds lower-case
// letters, digits and underscores. "common.generic.exit_title" passes; "wait" has no dot, "1.2.0"
// starts with a digit, and "see a.b" holds a space.
bool looksLikeTranslationKey(std::string_view text) {
  const std::string key = trimmed(text);
  const auto word = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  };
  if (key.empty() || key.front() < 'a' || key.front() > 'z') return false;
  bool dotted = false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (key[i] == '.') {
      // No empty segment: "Done." and "a..b" are no keys.
      if (i + 1 == key.size() || key[i + 1] == '.') return false;
      dotted = true;
    } else if (!word(key[i])) {
      return false;
    }
  }
  return dotted;
}

// The script's result and error are both dropped, so a press that had no effect shows up when the
// next wait gives up.
void Hand::pressOnPage(core::WebViewController& page, std::string_view elementId) {
  page.evaluateJavaScript("document.getElementById(\"" + std::string(elementId) + "\").click();",
                          [](std::optional<core::UntypedValue>, std::exception_ptr) {});
}

void Hand::resizeWindow(int width, int height) {
  throw WalkFailure("this walk cannot resize the window to " + std::to_string(width) + "x" +
                    std::to_string(height));
}

void InspectorHand::press(const Located& control) {
  ui::WindowInspector(window_).tapAt(control.windowPoint);
}

// typeText takes no target, so the tap before it is what chooses the field.
void InspectorHand::type(const Located& field, std::string_view text) {
  ui::WindowInspector inspector(window_);
  inspector.tapAt(field.windowPoint);
  inspector.typeText(text);
}

// The window and the hand are kept by reference and must outlive the walker.
ScreenWalker::ScreenWalker(controllers::Window& window, Hand& hand, std::vector<Screen> screens,
                           Options options)
    : window_(window), hand_(hand), screens_(std::move(screens)), options_(std::move(options)) {}

// An unknown name is a mistake in the calling code, so it throws logic_error, which a handler for
// WalkFailure does not catch. In the waits the name is looked up once some screen is at rest, not
// at the start.
bool ScreenWalker::named(const ShownScreen& screen, const std::string& name) const {
  const auto known = std::ranges::find(screens_, name, &Screen::name);
  if (known == screens_.end()) {
    throw std::logic_error("the walker knows no screen \"" + name + "\"");
  }
  return screen && known->shows(screen);
}

std::string ScreenWalker::describe(const ShownScreen& screen) const {
  if (!screen) return "nothing";
  std::string name;
  // The first match gives the name, so a general test placed before a particular one would hide
  // it.
  for (const auto& known : screens_) {
    if (known.shows(screen)) {
      name = known.name;
      break;
    }
  }
  if (name.empty()) {
    name = "a screen of " + ui::detail::readableTypeName(typeid(*screen.controller)) +
           " that the walk does not know";
  }
  const auto moving = unrest(screen);
  return name + (moving.empty() ? ", at rest" : " (" + moving + ")");
}

// Each entry runs at most once. Registering a name twice gives two entries, served in order on
// separate polls.
void ScreenWalker::onPassing(std::string name, std::function<void(const ShownScreen&)> action) {
  passing_.push_back({std::move(name), std::move(action)});
}

void ScreenWalker::forgetPassing() {
  passing_.clear();
}

// Every poll passes the same gates in order: `wanted` at rest, a paint since then, `confirm`, and
// one more paint. With a count of 10 when rest is first seen, `confirm` is tried at 11 and, if it
// holds, the wait ends at 12. Losing rest or `wanted` starts the sequence over.
ShownScreen ScreenWalker::waitUntil(
    const std::string& what, const std::function<bool(const ShownScreen&, bool atRest)>& wanted,
    const std::function<bool(const ShownScreen&)>& confirm) {
  ShownScreen found;
  std::string stop;
  // The paint count when the screen was first seen at rest: a frame painted
  // after it shows it (until then the window may show the screen before).
  std::optional<int> paintedAtRest;
  // The paint count when `confirm` held: a screenshot renders what the
  // window holds, which reaches the screen with the next frame.
  std::optional<int> paintedConfirmed;
  // The first call stores the count and requests a frame, since a window at rest might otherwise
  // paint nothing more; later calls succeed once the count has grown. Without a paint counter it
  // succeeds at once.
  const auto painted = [this](std::optional<int>& since) {
    if (!options_.paintedFrames) return true;
    if (!since) {
      since = options_.paintedFrames();
      ui::setNeedsDisplay();
      return false;
    }
    return options_.paintedFrames() > *since;
  };
  const bool reached = platform::MainQueue::runUntil(
      [&] {
        // Asked before the window is touched. Returning true merely ends the loop; `stop` tells
        // this apart from success afterwards.
        if (options_.interruption) stop = options_.interruption();
        if (!stop.empty()) return true;
        // Layout comes first so that the positions read below are current.
        window_.layoutIfNeeded();
        found = shownScreen(window_);
        const bool atRest = found && unrest(found).empty();
        for (std::size_t i = 0; i < passing_.size(); ++i) {
          auto& passing = passing_[i];
          if (!atRest || !named(found, passing.name)) {
            passing.paintedAtRest.reset();
          } else if (painted(passing.paintedAtRest)) {
            // Moved out and erased before the action runs, so the action may itself call onPassing
            // or forgetPassing. The loop must then end, because `passing` and the index no longer
            // refer to this entry.
            const auto seen = std::move(passing);
            passing_.erase(passing_.begin() + static_cast<std::ptrdiff_t>(i));
            checkTexts(found, seen.name);
            seen.action(found);
            break;
          }
        }
        // `wanted` is called before rest is tested because waitForPage must see the restless polls
        // to discard its answers.
        if (!wanted(found, atRest) || !atRest) {
          paintedAtRest.reset();
          paintedConfirmed.reset();
          return false;
        }
        if (!painted(paintedAtRest)) return false;
        if (!confirm) return true;
        if (paintedConfirmed) return painted(paintedConfirmed);
        if (confirm(found)) return painted(paintedConfirmed);
        // Not in the window yet: again after the next paint.
        paintedAtRest.reset();
        return false;
      },
      options_.stepLimit);
  // Comes before the timeout test, since an interrupted wait also counts as reached.
  if (!stop.empty()) throw WalkFailure(stop + " while the walk waited for " + what + context_);
  if (!reached) {
    throw WalkFailure("gave up waiting for " + what + context_ + " after " +
                      seconds(options_.stepLimit) + " s: the window shows " + describe(found));
  }
  return found;
}

ShownScreen ScreenWalker::waitFor(const std::string& name,
                                  const std::function<bool(const ShownScreen&)>& ready,
                                  const std::string& readyText) {
  auto screen = waitUntil(name + (readyText.empty() ? "" : " with " + readyText),
                          [&](const ShownScreen& shown, bool atRest) {
                            // `ready` is asked last, so it can count on the named screen being at
                            // rest.
                            return atRest && named(shown, name) && (!ready || ready(shown));
                          });
  checkTexts(screen, name);
  return screen;
}

// `name` serves the messages alone and need not be among the known screens. The page is accepted
// by its script's answer and, where pixels can be read, by its button's colour in the window.
ShownScreen ScreenWalker::waitForPage(const std::string& name,
                                      const std::weak_ptr<controllers::ViewController>& previous) {
  // One question to the page at a time, the next once its answer came, from
  // the moment the page is on top: its script then hears each change of its
  // visibility (the kit hides a page for a moment as it starts it). An
  // answer counts only while the screen stayed at rest since it was asked.
  struct Asking {
    std::weak_ptr<controllers::ViewController> page;
    bool inFlight = false;
    // Goes up when the page changes and on each restless poll. A question carries the value it was
    // asked under, and a different value on return makes the answer stale.
    int restSpell = 0;
    std::optional<PageAnswer> rendered;
  };
  // Shared with the script's callback, which may run after this function has returned or thrown;
  // the callback must not capture locals by reference.
  const auto asking = std::make_shared<Asking>();
  const auto wanted = [&](const ShownScreen& shown, bool atRest) {
    // The previous page may still be on top and at rest just after its Continue was pressed, and
    // would otherwise be accepted again.
    if (!shown.page || shown.controller == previous.lock()) return false;
    if (asking->page.lock() != shown.controller) {
      asking->page = shown.controller;
      ++asking->restSpell;
    }
    if (!atRest) {
      ++asking->restSpell;
      asking->rendered.reset();
    }
    // An answer counts once the page lays out to its view's size: after a
    // resize the engine takes the new size later than the window.
    if (asking->rendered) {
      const auto size = shown.page->pageView()->bounds().size();
      // One point of slack allows for rounding: a view 800.5 wide matches a viewport of 800, one
      // 802 wide does not.
      if (std::abs(asking->rendered->viewport.width - size.width) <= 1 &&
          std::abs(asking->rendered->viewport.height - size.height) <= 1) {
        return true;
      }
      // The answer describes an outdated size, so it is dropped and a new question can go out in
      // this same poll.
      asking->rendered.reset();
    }
    if (!asking->inFlight) {
      asking->inFlight = true;
      std::weak_ptr<controllers::ViewController> page = shown.controller;
      // A question asked while the screen moves gets -1, which no spell equals, so its answer is
      // discarded. It is still sent, as it starts the script's frame counter and visibility
      // listener.
      const int spell = atRest ? asking->restSpell : -1;
      shown.page->evaluateJavaScript(
          kPageRendered,
          [asking, page, spell](std::optional<core::UntypedValue> value, std::exception_ptr) {
            // Cleared before the answer is judged, so that a rejected or failed one is followed by
            // another question.
            asking->inFlight = false;
            const auto* answer = value ? value->get<std::string>() : nullptr;
            if (!answer || !answer->starts_with("shown ") || spell != asking->restSpell ||
                asking->page.lock() != page.lock()) {
              return;
            }
            // Skips the six characters of "shown ". An unreadable answer leaves `rendered` empty,
            // and the page is asked again.
            asking->rendered = pageAnswer(std::string_view(*answer).substr(6));
          });
    }
    return false;
  };
  // Continue in the window, or where no person reaches it.
  std::optional<ui::Rect> outside;
  std::optional<ui::Rect> shownContinue;
  // The engine hands its frames to the window later than the page renders
  // them: the page counts as shown once the window shows its Continue (at
  // once when Continue lies outside the window: no frame would show it).
  const auto confirm = [&](const ShownScreen& shown) {
    // Present here, because `confirm` runs after `wanted` accepted the answer in the same poll.
    const auto& answer = *asking->rendered;
    const auto button = shown.page->pageView()->convert(answer.button, nullptr);
    const auto bounds = window_.bounds();
    shownContinue = button;
    // An earlier attempt may have set it before the page moved or changed size.
    outside.reset();
    // In an 800x600 window, a button at y 580 with height 40 ends at 620 and counts as outside.
    if (button.minX() < 0 || button.minY() < 0 || button.maxX() > bounds.width ||
        button.maxY() > bounds.height) {
      outside = button;
      return true;
    }
    if (!options_.shownPixel) return true;
    // Samples 12 in from the left edge at half height, since the centre could hit the label
    // instead of the background. A button at 100,500 sized 200x40 is read at 112,520.
    const auto point =
        shown.page->pageView()->convert(Point{answer.button.x + 12, answer.button.midY()}, nullptr);
    const auto pixel = options_.shownPixel(point);
    if (!pixel) return false;
    const int shownColour[3] = {pixel->red, pixel->green, pixel->blue};
    for (int i = 0; i < 3; ++i) {
      // Each channel may differ by up to 24: 132 against 150 passes, 132 against 160 does not and
      // is tried again after the next paint.
      if (std::abs(shownColour[i] - answer.colour[i]) > 24) return false;
    }
    return true;
  };
  auto screen = waitUntil(name + " shown in the window", wanted, confirm);
  screen.pageContinue = shownContinue;
  // A Continue out of reach is noted and does not end the walk.
  if (outside) {
    const auto bounds = window_.bounds();
    std::ostringstream problem;
    problem << name << context_ << " shows its Continue outside the window (at " << outside->x
            << "," << outside->y << ", " << outside->width << "x" << outside->height << " in a "
            << bounds.width << "x" << bounds.height << " window)";
    note(problem.str());
  }
  // Checked line by line, because a key is recognised only when it is the entire text.
  std::istringstream lines(asking->rendered->text);
  for (std::string line; std::getline(lines, line);) checkText(name, line);
  return screen;
}

void ScreenWalker::checkTexts(const ShownScreen& screen, const std::string& name) {
  for (const auto& text : screen.texts()) checkText(name, text);
}

// A text is reported for one problem at most, with the key test first. Both tests get the trimmed
// text.
void ScreenWalker::checkText(const std::string& name, std::string_view shown) {
  const std::string text = trimmed(shown);
  if (looksLikeTranslationKey(text)) {
    note(name + context_ + " shows the translation key \"" + text + "\" instead of its text");
  } else if (options_.leftInEnglish && options_.leftInEnglish(text)) {
    note(name + context_ + " shows \"" + text + "\" in English");
  }
}

// Keeps the order of first sight and drops repeats, as the same screen may be checked many times.
void ScreenWalker::note(const std::string& problem) {
  if (std::ranges::find(problems_, problem) == problems_.end()) problems_.push_back(problem);
}

}  // namespace demo
