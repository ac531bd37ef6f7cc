// The demo's page beside the kit's controls in a desktop window, through the
// X server: a click on the page leaves it without a ring, as a browser does;
// once the focus went elsewhere (a click beside the page, then keys among
// the kit's controls, which never reach the page), Tab back into the page
// shows its ring.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "demo/tests/engine/demo_x_window_fixture.h"
#include "platform/ui/controllers/navigation_controller.h"
#include "platform/ui/controllers/navigation_item.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/input/window_elements.h"
#include "platform/web/web_view.h"

namespace demo {
namespace {

namespace controllers = platform::ui::controllers;
namespace ui = platform::ui;

// The page's ring in its light mode.
constexpr ui::Pixel kRing{0x35, 0x63, 0xe9, 255};

class DemoPageFocus : public testing::DemoInXWindow {
 protected:
  // The demo's page on a rectangle of a screen whose bar holds an item of
  // the kit's, bootstrapped as the kit does it for the document step.
  void openPage() {
    auto screen = std::make_shared<controllers::ViewController>();
    auto holder = std::make_shared<controllers::View>(ui::Rect{20, 120, 280, 300});
    screen->view()->addSubview(holder);
    screen->navigationItem().setRightBarButtonItem(
        std::make_shared<controllers::BarButtonItem>("Other", std::nullopt, [] {}));
    auto navigation = std::make_shared<controllers::NavigationController>();
    navigation->pushViewController(screen, false);
    platform::WebViewConfiguration configuration;
    configuration.nonPersistentDataStore = true;
    makeView(configuration);
    view->setPlacement(holder);
    ASSERT_NO_FATAL_FAILURE(open(navigation, "demo-page-focus"));
    loadAndWait(service.baseURL() + "/capture/bridge/4.6.0/bridge.html");
    evaluate(
        "window.bridge.context.bootstrapComplete = function () {};"
        "window.bridge.sdk.bootstrap({bootstrap: {module: {module: 'document'}},"
        " context: {configuration: {theme: {mode: 'Light'}}}})");
    ASSERT_TRUE(
        waitFor([&] { return said("document.getElementById('module').className") == "ready"; }));
    window->layoutIfNeeded();
    page = holder->convert(holder->bounds(), window.get());
    ASSERT_TRUE(focusThroughX());
  }

  // "page" while the page itself has the keyboard, "page, ringed" while it
  // shows so; an element's id; empty when the page has no focus.
  std::string pageFocusWithRing() {
    return said(
        "!document.hasFocus() ? '' : document.activeElement !== document.body ?"
        " document.activeElement.id : document.documentElement.classList.contains('page-focus')"
        " ? 'page, ringed' : 'page'");
  }

  ui::Rect page;
};

TEST_F(DemoPageFocus, TabBackIntoThePageAfterAClickOnItAndKeysInTheKitShowsItsRing) {
  ASSERT_NO_FATAL_FAILURE(openPage());
  // The page's engine takes the click, not the window's event model: the
  // test waits for the page to see the press (it may have the keyboard
  // already, taken as it showed), then for its focus.
  evaluate(
      "window.pressed = false;"
      "addEventListener('pointerdown', function () { window.pressed = true; }, true)");
  const auto origin = platform::window::detail::contentOrigin(*desktop);
  platform::window::testing::run({"xdotool", "mousemove", "--window", xid,
                                  std::to_string(static_cast<int>(origin.x + page.midX())),
                                  std::to_string(static_cast<int>(origin.y + page.midY())), "click",
                                  "1"});
  ASSERT_TRUE(waitFor([&] { return said("String(window.pressed)") == "true"; }))
      << "the press did not reach the page";
  ASSERT_TRUE(waitFor([&] { return pageFocusWithRing() == "page"; }))
      << "after a click: " << pageFocusWithRing();

  // Beside the page, on the kit's screen.
  ASSERT_TRUE(clickThroughX({page.x / 2, page.midY()}));
  ASSERT_TRUE(waitFor([&] { return pageFocusWithRing().empty(); })) << pageFocusWithRing();
  keysThroughX({"Tab"});
  ASSERT_TRUE(waitFor([&] {
    const auto element = ui::keyboardFocusedElement(*window);
    return element && element->label == "Other";
  })) << "the keyboard is not on the kit's item";

  keysThroughX({"Tab"});
  EXPECT_TRUE(waitFor([&] { return pageFocusWithRing() == "page, ringed"; }))
      << "the page says \"" << pageFocusWithRing() << "\"";
  EXPECT_TRUE(waitFor([&] {
    return showsAt({page.x + 1, page.midY()}, kRing, 40);
  })) << "no ring shows around the page";
}

}  // namespace
}  // namespace demo
