// The window resized through the X server while a screen is presented over
// the host's: the presented screen and a page in it follow the window's
// bounds, its controls stay inside the window, and what it covers takes no
// clicks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/presentation_controller.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/inspector.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"
#include "platform/window/internal/web_view_placement.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tests/support/row_name.h"

namespace platform::window::testing {
namespace {

using platform::testing::LoopbackServer;
using ui::controllers::HostingController;
using ui::controllers::ModalPresentationStyle;

constexpr ui::Pixel hostRed{255, 0, 0, 255};
constexpr ui::Pixel kitBlue{0, 0, 255, 255};

struct Clicks {
  int host = 0;
  int close = 0;
  int next = 0;
};

// The host's screen: red, with its start button in the middle.
std::shared_ptr<HostingController> hostScreen(Clicks& clicks) {
  return std::make_shared<HostingController>(
      ui::ZStack({ui::View(Color{1, 0, 0, 1}),
                  ui::Button([&clicks] { ++clicks.host; }, ui::Text("Start").frame(160, 48))
                      .accessibilityIdentifier("host-start")}));
}

// A presented screen: blue, a close button at the top's trailing end and a
// Continue button along the bottom.
std::shared_ptr<HostingController> presentedScreen(Clicks& clicks) {
  return std::make_shared<HostingController>(
      ui::VStack(
          {ui::HStack({ui::Spacer(),
                       ui::Button([&clicks] { ++clicks.close; }, ui::Text("Close").frame(64, 44))
                           .accessibilityIdentifier("close")}),
           ui::Spacer(),
           ui::Button([&clicks] { ++clicks.next; },
                      ui::Text("Continue").frame(ui::FrameLimits{.maxWidth = 1e6, .minHeight = 48}))
               .accessibilityIdentifier("continue")})
          .padding(16)
          .background(Color{0, 0, 1, 1}));
}

struct ResizeRow {
  std::string name;
  ModalPresentationStyle style;
  bool animated;
};

class PresentedScreenResize : public XWindowFixture,
                              public ::testing::WithParamInterface<ResizeRow> {};

TEST_P(PresentedScreenResize, FollowsTheWindowAndLeavesTheHostOutOfReach) {
  const auto& row = GetParam();
  Clicks clicks;
  auto host = hostScreen(clicks);
  open(host, "window-resize-" + kit::testing::testName(row.name), 430, 860);
  auto presented = presentedScreen(clicks);
  presented->setModalPresentationStyle(row.style);
  // Animated, the first resize comes while the screen slides in.
  host->present(presented, row.animated);

  int expectedNext = 0;
  for (const auto& [width, height] : {std::pair{360, 640}, std::pair{1200, 900}}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(resizeThroughX(width, height));
    ASSERT_TRUE(waitFor([&] { return !presented->transitionCoordinator() && desktop->isIdle(); }));
    window->layoutIfNeeded();
    // The content is the window less its title bar.
    const ui::Rect bounds = window->bounds();
    EXPECT_EQ(bounds.width, width);
    EXPECT_LE(bounds.height, height);
    EXPECT_GT(bounds.height, height - 100);
    EXPECT_EQ(presented->presentationController()->containerView()->frame(), bounds);
    EXPECT_EQ(presented->view()->frame(), bounds);
    EXPECT_EQ(host->view()->frame(), bounds);

    for (const auto* control : {"close", "continue"}) {
      EXPECT_TRUE(insideWindow(frameInWindow(*presented, control))) << control;
    }
    ASSERT_TRUE(clickThroughX(frameInWindow(*presented, "continue").center()));
    EXPECT_EQ(clicks.next, ++expectedNext);

    // The host's button lies under the presented screen, which shows there.
    const ui::Point hostButton = frameInWindow(*host, "host-start").center();
    ASSERT_TRUE(clickThroughX(hostButton));
    EXPECT_EQ(clicks.host, 0);
    EXPECT_EQ(host->presentedViewController(), presented);
    EXPECT_TRUE(showsAt({bounds.width - 4, bounds.height / 2}, kitBlue));
    EXPECT_FALSE(showsAt({bounds.width - 4, bounds.height / 2}, hostRed));
  }
  EXPECT_EQ(clicks.close, 0);
}

const ResizeRow kResizeRows[] = {
    {"full screen", ModalPresentationStyle::fullScreen, false},
    {"full screen resized while it slides in", ModalPresentationStyle::fullScreen, true},
    {"page sheet", ModalPresentationStyle::pageSheet, false},
};

INSTANTIATE_TEST_SUITE_P(Styles, PresentedScreenResize, ::testing::ValuesIn(kResizeRows),
                         kit::testing::RowName());

using PresentedPageResize = XWindowFixture;

// A page placed on a presented screen's whole view lies on the window's
// bounds after each resize, its overlay rectangle with it.
TEST_F(PresentedPageResize, APageOnAPresentedScreenFollowsIt) {
  LoopbackServer server;
  servePage(server, "/green", greenPage);
  startServer(server);
  WebViewConfiguration configuration;
  configuration.nonPersistentDataStore = true;
  makeView(configuration);

  Clicks clicks;
  auto host = hostScreen(clicks);
  open(host, "window-resize-page", 430, 860);
  auto presented = std::make_shared<ui::controllers::ViewController>();
  presented->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
  auto holder = std::make_shared<ui::controllers::View>();
  presented->view()->addSubview(holder);
  holder->pinToSuperviewEdges();
  view->setPlacement(holder);
  host->present(presented, false);
  loadAndWait(server.url("/green"));

  for (const auto& [width, height] : {std::pair{1200, 900}, std::pair{360, 640}}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(resizeThroughX(width, height));
    window->layoutIfNeeded();
    const ui::Rect bounds = window->bounds();
    const auto placement = detail::placementIn(*window, *holder);
    ASSERT_TRUE(placement.has_value());
    EXPECT_EQ(placement->frame, bounds);
    EXPECT_EQ(placement->visible, bounds);
    // Its far corner and its middle show the page.
    EXPECT_TRUE(waitFor([&] {
      return showsPageAt({bounds.width - 3, bounds.height - 3}) && showsPageAt(bounds.center());
    }));
  }
}

using ResizePainting = XWindowFixture;

// A resize is laid out and painted in the frame that takes the new size,
// and not painted again on the next frame.
TEST_F(ResizePainting, AResizeIsPaintedOnce) {
  Clicks clicks;
  open(hostScreen(clicks), "window-resize-painted-once", 430, 860);
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
  // Smaller each time: nothing newly exposed asks GTK for a drawing of its own.
  for (const auto& [width, height] : {std::pair{400, 800}, std::pair{360, 640}}) {
    SCOPED_TRACE(width);
    const int before = desktop->paintedFrames();
    ASSERT_TRUE(resizeThroughX(width, height));
    ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
    EXPECT_EQ(window->bounds().width, width);
    EXPECT_EQ(desktop->paintedFrames() - before, 1);
  }
}

// After 200 sizes asked at once, the window shows the last one and a click
// through X reaches the button under the pointer.
TEST_F(ResizePainting, AnswersAClickAfterADragOf200Sizes) {
  Clicks clicks;
  auto host = hostScreen(clicks);
  open(host, "window-resize-drag", 430, 860);
  std::vector<std::pair<int, int>> sizes;
  for (int step = 0; step < 200; ++step) {
    sizes.emplace_back(step < 100 ? 430 + 8 * step : 1222 - 6 * (step - 100), 860 - step);
  }
  ASSERT_TRUE(dragResizeThroughX(sizes));
  window->layoutIfNeeded();
  EXPECT_EQ(host->view()->frame(), window->bounds());
  ASSERT_TRUE(clickThroughX(frameInWindow(*host, "host-start").center()));
  EXPECT_EQ(clicks.host, 1);
}

}  // namespace
}  // namespace platform::window::testing
