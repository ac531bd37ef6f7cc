// The demo's country list under the X server's wheel, the pointer held
// still over it as a person's hand rests on the mouse: every notch scrolls
// the list until its last country shows, and back to its first; a click
// where the pointer rests then chooses the country that lies there now.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "demo/demo_module.h"
#include "demo/demo_walk.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "platform/ui/containers.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/screen_updates.h"
#include "tests/support/rect_within.h"
#include "tests/support/snapshot.h"

namespace demo {
namespace {

namespace ui = platform::ui;
using kit::testing::within;

class CountryListWheel : public testing::DemoInXWindow,
                         public ::testing::WithParamInterface<WindowSize> {
 protected:
  // A country's row in the window, as laid out now.
  ui::Rect row(std::string_view code) {
    window->layoutIfNeeded();
    const auto found = locate(*window, countryIdentifier(code));
    EXPECT_TRUE(found) << code;
    if (!found) return {};
    const ui::Size size = found->node->frame().size();
    return {found->windowPoint.x - size.width / 2, found->windowPoint.y - size.height / 2,
            size.width, size.height};
  }

  // Pixels of the list on screen, after a frame painted now, not as the
  // headless painter paints them.
  int listPixelsApartFromTheHeadlessPaint(const ui::Rect& frame) {
    const int before = desktop->paintedFrames();
    ui::setNeedsDisplay();
    if (!pump([&] { return desktop->paintedFrames() > before; })) return -1;
    const auto shot = screenshot();
    const auto painted = ui::paintWindow(*window, 1);
    int differing = 0;
    for (int y = static_cast<int>(frame.y); y < static_cast<int>(frame.maxY()); ++y) {
      for (int x = static_cast<int>(frame.x); x < static_cast<int>(frame.maxX()); ++x) {
        if (!kit::testing::pixelNear(shot.pixel(x, y), painted.pixel(x, y), 2)) ++differing;
      }
    }
    return differing;
  }

  // The list's scroll view and its rectangle in the window.
  std::pair<ui::Node*, ui::Rect> list() {
    window->layoutIfNeeded();
    const auto first = locate(*window, countryIdentifier(documentCountries().front().code));
    if (!first) return {};
    ui::Node* scroll = first->node;
    while (scroll && scroll->impl().typeName() != "ScrollView") scroll = scroll->parent();
    if (!scroll) return {};
    const ui::Rect frame = scroll->frame();
    const ui::Point rowCentre = first->node->frame().center();
    return {scroll,
            ui::Rect{first->windowPoint.x - rowCentre.x + frame.x,
                     first->windowPoint.y - rowCentre.y + frame.y, frame.width, frame.height}};
  }
};

TEST_P(CountryListWheel, ReachesBothEndsUnderAStillPointerAndAClickThereTakesTheRowNowUnderIt) {
  const auto [width, height] = GetParam();
  ASSERT_NO_FATAL_FAILURE(open(startScreen.controller(), "country-wheel", width, height));
  ASSERT_TRUE(clickThroughX(hostButton(kStartClassicIdentifier)));
  ASSERT_TRUE(settledOn(kCountrySearchIdentifier));
  const auto countries = documentCountries();
  const std::string first = countries.front().code;
  const std::string last = countries.back().code;
  auto [scroll, frame] = list();
  ASSERT_NE(scroll, nullptr);
  const double travel = ui::ScrollViewImpl::maximumOffset(*scroll).y;
  ASSERT_GT(travel, 0) << "the list fits the window: nothing to wheel";
  EXPECT_FALSE(within(row(last), frame));

  // The pointer rests where the last row stands once the list is at its
  // end: the click there afterwards must choose it.
  ui::Rect lastAtEnd = row(last);
  lastAtEnd.y -= travel;
  ASSERT_TRUE(within(lastAtEnd, frame));
  const ui::Point rest{std::floor(lastAtEnd.center().x), std::floor(lastAtEnd.center().y)};
  ASSERT_NO_FATAL_FAILURE(wheelToTheEndAndBack(*scroll, rest, [&] {
    EXPECT_TRUE(within(row(last), frame)) << "the last country is out of reach";
    EXPECT_EQ(listPixelsApartFromTheHeadlessPaint(frame), 0)
        << "the screen shows another list than the one laid out";
  }));
  EXPECT_TRUE(within(row(first), frame));

  // Down to the end again, and a click where the pointer still rests.
  ASSERT_TRUE(wheelThroughX(static_cast<int>(travel / 40) + 2));
  window->layoutIfNeeded();
  ASSERT_EQ(ui::ScrollViewImpl::offset(*scroll).y, travel);
  ASSERT_TRUE(row(last).contains(rest));
  const auto selected = [&](const std::string& code) {
    window->layoutIfNeeded();
    const auto found = locate(*window, countryIdentifier(code));
    return found && found->isSelected();
  };
  EXPECT_FALSE(selected(last));
  const std::size_t before = pointerEvents().size();
  platform::window::testing::run({"xdotool", "click", "1"});
  ASSERT_TRUE(pump([&] {
    const auto events = pointerEvents();
    return events.size() > before && events.back().phase == ui::PointerPhase::up;
  }));
  EXPECT_EQ(pointerEvents().back().location, rest);
  EXPECT_TRUE(pump([&] { return selected(last); })) << "the click chose another row";
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, CountryListWheel,
                         ::testing::Values(WindowSize{360, 640}, WindowSize{430, 860}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace demo
