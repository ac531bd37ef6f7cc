// The demo's country list in a desktop window, through the X server: a
// country reached with Tab, then wheeled out of the list a notch at a time,
// has its ring cut by the list as the row is. Nothing of the ring shows
// outside the list (over Continue under it), at a short and a tall window.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demo/demo_module.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "platform/ui/containers.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/screen_updates.h"
#include "tests/support/row_name.h"
#include "tests/support/snapshot.h"

namespace demo {
namespace {

namespace ui = platform::ui;

struct ListRingCase {
  std::string name;
  int width;
  int height;
  // The country Tab goes to.
  std::string code;
};

class CountryListRing : public testing::DemoInXWindow,
                        public ::testing::WithParamInterface<ListRingCase> {
 protected:
  // The identifier of the element the keyboard focused; empty: none.
  std::string focusedIdentifier() {
    const auto focused = ui::keyboardFocusedElement(*window);
    return focused ? focused->identifier : "";
  }

  // The frame, in the window, of the scroll view around the row marked
  // `identifier`, and of the row.
  std::optional<std::pair<ui::Rect, ui::Rect>> listAndRow(const std::string& identifier) {
    window->layoutIfNeeded();
    const auto found = locate(*window, identifier);
    if (!found) return std::nullopt;
    const ui::Rect frame = found->node->frame();
    const double dx = found->windowPoint.x - frame.midX();
    const double dy = found->windowPoint.y - frame.midY();
    for (const ui::Node* node = found->node; node != nullptr; node = node->parent()) {
      if (dynamic_cast<const ui::ScrollViewImpl*>(&node->impl()) == nullptr) continue;
      const ui::Rect list = node->frame();
      return std::pair{ui::Rect{list.x + dx, list.y + dy, list.width, list.height},
                       ui::Rect{frame.x + dx, frame.y + dy, frame.width, frame.height}};
    }
    return std::nullopt;
  }

  // The centre of a country's row that shows whole in the list: where the
  // wheel turns, inside the list (which takes the wheel anywhere in its
  // frame, between two rows too) and not over Continue below it.
  std::optional<ui::Point> rowInside(const ui::Rect& list) {
    for (const char* code : {"at", "be", "fr", "de", "it", "nl", "es", "ch"}) {
      const auto placed = listAndRow(countryIdentifier(code));
      if (!placed) continue;
      const ui::Rect row = placed->second;
      if (row.y >= list.y && row.maxY() <= list.maxY()) return row.center();
    }
    return std::nullopt;
  }

  // The window as its painter paints it now, the state reached through X
  // (the screenshot of the widget would also hold the pages placed over
  // it); also left in the test's temporary folder to be looked at.
  std::optional<ui::Bitmap> screenshotNow(const std::string& label) {
    const auto file = std::filesystem::path(::testing::TempDir()) /
                      ("country-ring-" + GetParam().name + "-" + label + ".png");
    ui::paintWindow(*window, 1).writePNG(file);
    return ui::Bitmap::readPNG(file);
  }
};

TEST_P(CountryListRing, TheRingOfARowWheeledOutOfTheListStaysInsideIt) {
  const auto& row = GetParam();
  const std::string target = countryIdentifier(row.code);
  open(startScreen.controller(), "country-list-ring", row.width, row.height);
  ASSERT_TRUE(clickThroughX(hostButton(kStartClassicIdentifier)));
  ASSERT_TRUE(settledOn(kCountrySearchIdentifier));
  ASSERT_TRUE(focusThroughX());

  // Tab, a key at a time, to the country.
  for (int tabs = 0; tabs < 20 && focusedIdentifier() != target; ++tabs) {
    const auto before = ui::keyboardFocusedElement(*window);
    keysThroughX({"Tab"});
    ASSERT_TRUE(waitFor([&] {
      const auto now = ui::keyboardFocusedElement(*window);
      return now && (!before || !ui::sameElement(now->key, before->key));
    })) << "Tab moved nothing";
  }
  ASSERT_EQ(focusedIdentifier(), target);

  // The wheel up over the list, a notch at a time, until the row has gone
  // out of it below (or the list moves no more); a screenshot at each.
  std::vector<ui::Bitmap> shots;
  const auto shoot = [&](const std::string& label) {
    auto shot = screenshotNow(label);
    if (shot) shots.push_back(std::move(*shot));
    return shot.has_value();
  };
  ASSERT_TRUE(shoot("0"));
  auto placed = listAndRow(target);
  ASSERT_TRUE(placed);
  const ui::Rect list = placed->first;
  bool partly = placed->second.maxY() > list.maxY();
  bool scrolled = false;
  for (int notch = 1; notch <= 12 && placed->second.intersects(list); ++notch) {
    const double before = placed->second.y;
    const auto over = rowInside(list);
    ASSERT_TRUE(over) << "no row shows in the list";
    ASSERT_TRUE(scrollUpThroughX(*over, 1));
    ASSERT_TRUE(shoot(std::to_string(notch)));
    placed = listAndRow(target);
    ASSERT_TRUE(placed);
    if (placed->second.y == before) break;
    scrolled = true;
    if (placed->second.intersects(list) && placed->second.maxY() > list.maxY()) partly = true;
  }
  ASSERT_EQ(focusedIdentifier(), target);
  const bool wentOut = !placed->second.intersects(list);
  // The tall window's list shows every country: nothing scrolls there.
  if (row.height < 800) {
    EXPECT_TRUE(partly) << "the row was never partly out of the list";
    EXPECT_TRUE(wentOut) << "the row never went out of the list";
  }

  // The same screen without the ring: what lies outside the list does not
  // move as the list scrolls.
  ui::clearKeyboardFocus(*window);
  ui::setNeedsDisplay();
  const auto reference = screenshotNow("unringed");
  ASSERT_TRUE(reference);
  const ui::Bitmap& unringed = *reference;
  for (std::size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE("screenshot " + std::to_string(i));
    const auto ring = kit::testing::changedPixels(unringed, shots[i], list, 0, 1);
    EXPECT_EQ(ring.outside, 0) << "pixels of the ring outside the list (" << list.x << "," << list.y
                               << " " << list.width << "x" << list.height << "), see "
                               << ::testing::TempDir();
  }
  if (wentOut) {
    EXPECT_EQ(kit::testing::changedPixels(unringed, shots.back(), list, 0, 1).changed, 0)
        << "a ring for a row out of the list";
  }
  // Where the list does not scroll, its last row rests on its edge: ringed
  // inside the list.
  if (!scrolled) {
    EXPECT_GT(kit::testing::changedPixels(unringed, shots.front(), list, 0, 1).changed, 0)
        << "no ring around the row";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, CountryListRing,
                         ::testing::Values(ListRingCase{"Short", 360, 640, "es"},
                                           ListRingCase{"Tall", 430, 860, "ch"}),
                         kit::testing::RowName());

}  // namespace
}  // namespace demo
