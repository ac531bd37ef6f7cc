#pragma once
// A desktop window under the test's virtual X server, driven the way a
// person drives it: the X server's pointer and keyboard (xdotool), one key
// at a time, and the window's size. Each step waits on the event it causes,
// never on time. Tests of screens a person reaches through the window
// derive from it.

#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/ui/containers.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/inspector.h"
#include "platform/ui/node.h"
#include "platform/ui/render/bitmap.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/tree_input.h"
#include "platform/web/tests/web_view_fixture.h"
#include "platform/window/desktop_window.h"
#include "platform/window/internal/window_probe.h"
#include "platform/window/tests/command_output.h"
#include "platform/window/tests/x_delete_request.h"
#include "tests/support/snapshot.h"

namespace platform::window::testing {

// A page whose body is green and which records the clicks it gets.
constexpr const char* greenPage =
    "<html><body style='margin:0;background:#00ff00;height:100vh'"
    " onclick='window.webkit.messageHandlers.recorder.postMessage(\"clicked\")'></body></html>";
constexpr ui::Pixel pageGreen{0, 255, 0, 255};

class XWindowFixture : public platform::testing::WebViewFixture {
 protected:
  static constexpr int windowWidth = 320;
  static constexpr int windowHeight = 480;

  void SetUp() override {
    unsetenv("KIT_INTERFACE_STYLE");
    detail::setInputObserver(
        [this](const detail::DeliveredInput& input) { delivered.push_back(input); });
    window = std::make_shared<ui::controllers::Window>();
  }

  void TearDown() override {
    detail::setInputObserver({});
    detail::setDoubleClickTime(-1);
    if (desktop && desktop->isOpen()) {
      desktop->close();
      waitFor([&] { return !desktop->isOpen(); });
    }
    desktop.reset();
    WebViewFixture::TearDown();
    std::filesystem::remove_all(folder);
  }

  // Opens the window on `root` and waits for its first frame on screen.
  void open(std::shared_ptr<ui::controllers::ViewController> root, const std::string& title,
            int width = windowWidth, int height = windowHeight) {
    window->setRootViewController(std::move(root));
    desktop = DesktopWindow::open(window, {title, width, height});
    // The tests' clicks come sooner than a person reads a screen: each is
    // a click of its own, not a double click's second press, unless a test
    // sets a double-click time.
    detail::setDoubleClickTime(0);
    ASSERT_TRUE(waitFor([&] { return desktop->paintedFrames() > 0; }));
    ASSERT_NO_FATAL_FAILURE(findXWindow(title));
  }

  // Takes the X window named `title` as the one the steps below drive;
  // waits until there is one.
  void findXWindow(const std::string& title) {
    xid = run({"xdotool", "search", "--sync", "--name", "^" + title + "$"});
    xid = xid.substr(0, xid.find('\n'));
    ASSERT_FALSE(xid.empty()) << "no X window named " << title;
  }

  // Serves `html` at `path` of `server` (started here) and places a web
  // view whose page posts to the "recorder" handler on a view of `screen`
  // at `rect`; returns that view. The page loads once the window is open.
  std::shared_ptr<ui::controllers::View> placeRecordingPage(
      platform::testing::LoopbackServer& server, const std::string& path, const std::string& html,
      ui::controllers::ViewController& screen, ui::Rect rect) {
    servePage(server, path, html);
    startServer(server);
    WebViewConfiguration configuration;
    configuration.nonPersistentDataStore = true;
    configuration.scriptMessageHandlerName = "recorder";
    makeView(configuration);
    auto holder = std::make_shared<ui::controllers::View>(rect);
    screen.view()->addSubview(holder);
    view->setPlacement(holder);
    return holder;
  }

  // The placed page's answer to `script` when it is a string; empty
  // otherwise.
  std::string said(const std::string& script) {
    const auto result = evaluate(script);
    const auto* value = std::get_if<std::optional<ScriptValue>>(&result);
    const auto* text = value && *value ? (*value)->get<std::string>() : nullptr;
    return text ? *text : "";
  }

  // What has the keyboard on the page of the placed view: "page" for the
  // page itself, an element's id; empty: nothing of the page.
  std::string pageFocus() {
    return said(
        "!document.hasFocus() ? '' : document.activeElement === document.body ? 'page'"
        " : document.activeElement.id");
  }

  // Pixels of `shot` not as the headless painter paints the window now; -1
  // when the sizes differ.
  int pixelsApartFromTheHeadlessPaint(const ui::Bitmap& shot) const {
    const auto painted = ui::paintWindow(*window, 1);
    if (shot.pixelWidth() != painted.pixelWidth() || shot.pixelHeight() != painted.pixelHeight()) {
      return -1;
    }
    int differing = 0;
    for (int y = 0; y < shot.pixelHeight(); ++y) {
      for (int x = 0; x < shot.pixelWidth(); ++x) {
        if (!kit::testing::pixelNear(shot.pixel(x, y), painted.pixel(x, y), 2)) ++differing;
      }
    }
    return differing;
  }

  // Where a node of a hosted tree lies in the window, in points.
  static ui::Rect frameInWindow(ui::controllers::HostingController& hosted, const ui::Node& node) {
    return hosted.view()->convert(node.frame(), nullptr);
  }
  // The same for the view marked `identifier`; empty (and a failure) when
  // there is none.
  static ui::Rect frameInWindow(ui::controllers::HostingController& hosted,
                                std::string_view identifier) {
    const auto* node = ui::Inspector(hosted.tree()).find(identifier);
    EXPECT_NE(node, nullptr) << identifier;
    return node ? frameInWindow(hosted, *node) : ui::Rect{};
  }

  // The text field of the hosted tree at or first below the view marked
  // `identifier`; nullptr: none.
  static ui::Node* textField(ui::controllers::HostingController& hosted,
                             const std::string& identifier) {
    ui::Node* marked = ui::Inspector(hosted.tree()).find(identifier);
    return marked ? ui::firstTextField(*marked) : nullptr;
  }

  // Opens the window on `hosted`, gives it the keyboard and clicks the text
  // field marked `identifier`, which then has keyboard focus.
  void openAndClickField(const std::shared_ptr<ui::controllers::HostingController>& hosted,
                         const std::string& title, const std::string& identifier,
                         int width = windowWidth, int height = windowHeight) {
    open(hosted, title, width, height);
    ASSERT_TRUE(focusThroughX());
    ui::Node* field = textField(*hosted, identifier);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(clickThroughX(frameInWindow(*hosted, *field).center()));
    ASSERT_EQ(hosted->tree()->keyboardFocus(), field);
  }

  ui::Bitmap screenshot() {
    const auto file = folder / ("shot" + std::to_string(++shots) + ".png");
    desktop->writeScreenshot(file);
    auto bitmap = ui::Bitmap::readPNG(file);
    EXPECT_TRUE(bitmap.has_value());
    return *bitmap;
  }

  // Whether the screen shows the colour at a point of the window (never
  // outside it).
  bool showsAt(ui::Point point, const ui::Pixel& colour, int tolerance = 8) {
    const auto shot = screenshot();
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    if (x < 0 || y < 0 || x >= shot.pixelWidth() || y >= shot.pixelHeight()) return false;
    return kit::testing::pixelNear(shot.pixel(x, y), colour, tolerance);
  }

  // Whether the screen shows the green page at a point of the window.
  bool showsPageAt(ui::Point point) { return showsAt(point, pageGreen); }

  // Whether the rectangle (in window points) lies wholly inside the window.
  bool insideWindow(const ui::Rect& rect) const {
    const auto bounds = window->bounds();
    return rect.minX() >= 0 && rect.minY() >= 0 && rect.maxX() <= bounds.width &&
           rect.maxY() <= bounds.height;
  }

  // A real click of the X server's pointer at a point in window points;
  // waits until the window has handed on the release.
  bool clickThroughX(ui::Point point) {
    const std::size_t before = pointerEvents().size();
    const auto origin = detail::contentOrigin(*desktop);
    // No --sync: a pointer already at the point never moves, and the wait
    // for it would last until xdotool gives up. The server takes the move
    // before the click anyway: both come from one client, in order.
    run({"xdotool", "mousemove", "--window", xid,
         std::to_string(static_cast<int>(origin.x + point.x)),
         std::to_string(static_cast<int>(origin.y + point.y)), "click", "1"});
    return waitFor([&] {
      const auto events = pointerEvents();
      return events.size() > before && events.back().phase == ui::PointerPhase::up;
    });
  }

  // A person's double click of the X server's pointer at a point in
  // window points: two clicks 100 ms apart. Waits until the window has
  // handed on both releases.
  bool doubleClickThroughX(ui::Point point) {
    const std::size_t before = pointerEvents().size();
    const auto origin = detail::contentOrigin(*desktop);
    run({"xdotool", "mousemove", "--window", xid,
         std::to_string(static_cast<int>(origin.x + point.x)),
         std::to_string(static_cast<int>(origin.y + point.y)), "click", "--repeat", "2", "--delay",
         "100", "1"});
    return waitFor([&] {
      const auto events = pointerEvents();
      return std::count_if(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(),
                           [](const auto& event) { return event.phase == ui::PointerPhase::up; }) >=
             2;
    });
  }

  // Notches of the X server's wheel down (button 5) with the pointer at a
  // point in window points; waits until the window has handed on a scroll
  // for each.
  bool scrollDownThroughX(ui::Point point, int notches) { return wheelThroughX(point, notches, 5); }
  // The same up (button 4).
  bool scrollUpThroughX(ui::Point point, int notches) { return wheelThroughX(point, notches, 4); }
  bool wheelThroughX(ui::Point point, int notches, int button) {
    const auto before = scrollEvents().size();
    const auto origin = detail::contentOrigin(*desktop);
    run({"xdotool", "mousemove", "--window", xid,
         std::to_string(static_cast<int>(origin.x + point.x)),
         std::to_string(static_cast<int>(origin.y + point.y)), "click", "--repeat",
         std::to_string(notches), std::to_string(button)});
    return waitFor(
        [&] { return scrollEvents().size() >= before + static_cast<std::size_t>(notches); });
  }

  // Moves the X server's pointer to a point in window points (whole
  // points, as the server has them).
  void movePointerThroughX(ui::Point point) {
    const auto origin = detail::contentOrigin(*desktop);
    run({"xdotool", "mousemove", "--window", xid,
         std::to_string(static_cast<int>(origin.x + point.x)),
         std::to_string(static_cast<int>(origin.y + point.y))});
  }

  // Notches of the X server's wheel where the pointer is, without moving
  // it: down (button 5) for a positive count, up (button 4) for a negative
  // one; waits until the window has handed on a scroll for each.
  bool wheelThroughX(int notches) {
    const auto before = scrollEvents().size();
    run({"xdotool", "click", "--repeat", std::to_string(std::abs(notches)),
         notches > 0 ? "5" : "4"});
    return waitFor([&] {
      return scrollEvents().size() >= before + static_cast<std::size_t>(std::abs(notches));
    });
  }

  // Wheels a vertical scroll view of a hosted tree a notch at a time with
  // the pointer held still at `point` (window points, over the view) to
  // its end, then `atEnd`, then back to its start. Every notch moves the
  // view until it is there, and each scroll comes from the still pointer.
  void wheelToTheEndAndBack(ui::Node& scrollView, ui::Point point,
                            const std::function<void()>& atEnd = {}) {
    window->layoutIfNeeded();
    ASSERT_GT(ui::ScrollViewImpl::maximumOffset(scrollView).y, 0) << "the content fits its view";
    ASSERT_EQ(ui::ScrollViewImpl::offset(scrollView).y, 0);
    movePointerThroughX(point);
    const ui::Point still{std::floor(point.x), std::floor(point.y)};
    for (const int way : {1, -1}) {
      int notches = 0;
      while (true) {
        window->layoutIfNeeded();
        const double offset = ui::ScrollViewImpl::offset(scrollView).y;
        const double end = way > 0 ? ui::ScrollViewImpl::maximumOffset(scrollView).y : 0;
        if (offset == end) break;
        // A notch is 40 points: more than that many to cover the content
        // means some moved nothing.
        ASSERT_LT(notches, ui::ScrollViewImpl::contentSize(scrollView).height / 40 + 2)
            << "the wheel stopped at " << offset << " of " << end;
        ASSERT_TRUE(wheelThroughX(way));
        ++notches;
        const auto scrolled = scrollEvents().back();
        EXPECT_NEAR(scrolled.location.x, still.x, 1) << "the pointer moved";
        EXPECT_NEAR(scrolled.location.y, still.y, 1) << "the pointer moved";
        window->layoutIfNeeded();
        const double now = ui::ScrollViewImpl::offset(scrollView).y;
        ASSERT_TRUE(way > 0 ? now > offset : now < offset)
            << "notch " << notches << (way > 0 ? " down" : " up") << " left the view at " << offset
            << " of " << ui::ScrollViewImpl::maximumOffset(scrollView).y;
      }
      if (way > 0 && atEnd) atEnd();
    }
  }

  // The window takes the keyboard.
  bool focusThroughX() {
    run({"xdotool", "windowfocus", "--sync", xid});
    return waitFor([&] { return window->isKeyWindow(); });
  }

  // Types through the X server's keyboard, a key at a time with a pause
  // between keys as a person types; waits until the window has handed on
  // a text event for each character.
  bool typeThroughX(const std::string& text, int delayMilliseconds = 80) {
    const std::size_t before = textEvents().size();
    std::size_t characters = 0;
    for (unsigned char c : text) {
      if ((c & 0xC0) != 0x80) ++characters;
    }
    run({"xdotool", "type", "--delay", std::to_string(delayMilliseconds), text});
    return waitFor([&] { return textEvents().size() >= before + characters; });
  }

  // Presses and releases keys (xdotool's names: "Tab", "shift+Tab",
  // "ctrl+a", "Escape"), one after the other. What they do is for the test
  // to wait on.
  void keysThroughX(const std::vector<std::string>& keys, int delayMilliseconds = 80) {
    std::vector<std::string> command{"xdotool", "key", "--delay",
                                     std::to_string(delayMilliseconds)};
    command.insert(command.end(), keys.begin(), keys.end());
    run(command);
  }

  // Resizes the toplevel through the X server (title bar and borders
  // included); waits until the kit's screen has taken a new size.
  bool resizeThroughX(int width, int height) {
    const auto before = window->bounds().size();
    run({"xdotool", "windowsize", "--sync", xid, std::to_string(width), std::to_string(height)});
    return waitFor([&] { return window->bounds().size() != before; });
  }

  // Asks the X server for each size in turn, at once, as a drag of the
  // window's corner does; waits until the kit's screen took the last width
  // and painted all it was marked for.
  bool dragResizeThroughX(const std::vector<std::pair<int, int>>& sizes) {
    std::vector<std::string> command{"xdotool"};
    for (const auto& [width, height] : sizes) {
      command.insert(command.end(),
                     {"windowsize", xid, std::to_string(width), std::to_string(height)});
    }
    run(command);
    return waitFor(
        [&] { return window->bounds().width == sizes.back().first && desktop->isIdle(); });
  }

  // Closes the window as the desktop's close button does: the window
  // manager's delete request through the X server. Waits until it closed.
  bool closeThroughX() {
    if (!sendDeleteRequest(xid)) return false;
    return waitFor([&] { return !desktop->isOpen(); });
  }

  std::vector<ui::PointerEvent> pointerEvents() const {
    std::vector<ui::PointerEvent> events;
    for (const auto& input : delivered) {
      if (const auto* event = std::get_if<ui::PointerEvent>(&input)) events.push_back(*event);
    }
    return events;
  }

  std::vector<ui::ScrollEvent> scrollEvents() const {
    std::vector<ui::ScrollEvent> events;
    for (const auto& input : delivered) {
      if (const auto* event = std::get_if<ui::ScrollEvent>(&input)) events.push_back(*event);
    }
    return events;
  }

  std::vector<ui::TextInputEvent> textEvents() const {
    std::vector<ui::TextInputEvent> events;
    for (const auto& input : delivered) {
      if (const auto* event = std::get_if<ui::TextInputEvent>(&input)) events.push_back(*event);
    }
    return events;
  }

  std::filesystem::path folder = [] {
    char pattern[] = "/tmp/desktop-window-XXXXXX";
    return std::filesystem::path(g_mkdtemp(pattern));
  }();
  int shots = 0;
  std::vector<detail::DeliveredInput> delivered;
  std::shared_ptr<ui::controllers::Window> window;
  std::shared_ptr<DesktopWindow> desktop;
  std::string xid;
};

}  // namespace platform::window::testing
