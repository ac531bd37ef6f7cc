// The demo's country search in a desktop window, through the X server: "sw"
// typed a key at a time, then the search's clear control pressed with the
// keyboard (Tab to it, Space) or clicked. The list is whole again and the
// search field has the keyboard: the next letter types into it, and Tab goes
// on from it (to the clear control, back with the letter), not from the
// top of the screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "demo/demo_module.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/tree_input.h"
#include "tests/support/row_name.h"

namespace demo {
namespace {

namespace ui = platform::ui;

struct ClearCase {
  std::string name;
  bool click;
};

void PrintTo(const ClearCase& row, std::ostream* os) {
  *os << row.name;
}

class CountrySearchClear : public testing::DemoInXWindow,
                           public ::testing::WithParamInterface<ClearCase> {
 protected:
  // What of the search bar takes the keyboard (each marked as the bar is):
  // its field, then its clear control while something is typed.
  std::vector<ui::WindowElement> searchBar() {
    std::vector<ui::WindowElement> found;
    for (auto& element : ui::windowElements(*window)) {
      if (element.takesFocus() && element.identifier == kCountrySearchIdentifier)
        found.push_back(std::move(element));
    }
    return found;
  }

  // Whether the keyboard is on the search bar's element `index` (0: the
  // field, 1: the clear control).
  bool focusedOnSearchBar(std::size_t index) {
    const auto focused = ui::keyboardFocusedElement(*window);
    const auto bar = searchBar();
    return focused && index < bar.size() && ui::sameElement(focused->key, bar[index].key);
  }

  // What the search field holds.
  std::string searched() {
    const auto bar = searchBar();
    ui::Node* node = bar.empty() || !bar.front().editsText ? nullptr : bar.front().node->node;
    ui::Node* field = node ? ui::controlOf(*node) : nullptr;
    if (!field) return "<no field>";
    return dynamic_cast<const ui::TextFieldImpl&>(field->impl()).text().get();
  }

  bool listed(const char* code) {
    window->layoutIfNeeded();
    return locate(*window, countryIdentifier(code)).has_value();
  }

  // The screen as a frame painted now shows it, left in the test's
  // temporary folder to be looked at.
  void shoot(const std::string& label) {
    const int before = desktop->paintedFrames();
    ui::setNeedsDisplay();
    ASSERT_TRUE(pump([&] { return desktop->paintedFrames() > before; }));
    desktop->writeScreenshot(std::filesystem::path(::testing::TempDir()) /
                             ("country-search-clear-" + GetParam().name + "-" + label + ".png"));
  }
};

TEST_P(CountrySearchClear, LeavesTheKeyboardInTheSearchField) {
  ASSERT_NO_FATAL_FAILURE(
      open(startScreen.controller(), "country-search-clear-" + GetParam().name, 430, 860));
  ASSERT_TRUE(clickThroughX(hostButton(kStartClassicIdentifier)));
  ASSERT_TRUE(settledOn(kCountrySearchIdentifier));
  ASSERT_TRUE(focusThroughX());
  // The screen's first control, the search, has the keyboard as it appears.
  ASSERT_TRUE(pump([&] { return focusedOnSearchBar(0) && ui::hasKeyboardFocus(*window); }));

  ASSERT_TRUE(typeThroughX("sw"));
  ASSERT_EQ(searched(), "sw");
  ASSERT_TRUE(pump([&] { return !listed("at") && searchBar().size() == 2; }))
      << "the search shows no clear control";
  ASSERT_NO_FATAL_FAILURE(shoot("searched"));

  if (GetParam().click) {
    ASSERT_TRUE(clickThroughX(searchBar()[1].frame.center()));
    // A person types once the screen shows what the click did (a frame
    // asked for now: the click's own may have been painted already).
    const int before = desktop->paintedFrames();
    ui::setNeedsDisplay();
    ASSERT_TRUE(pump([&] { return desktop->paintedFrames() > before; }));
  } else {
    keysThroughX({"Tab"});
    ASSERT_TRUE(pump([&] { return focusedOnSearchBar(1); })) << "Tab missed the clear control";
    keysThroughX({"space"});
  }
  ASSERT_TRUE(pump([&] { return listed("at"); })) << "the list is not whole again";
  EXPECT_EQ(searched(), "");

  // The next key types into the search.
  ASSERT_TRUE(typeThroughX("a"));
  ASSERT_NO_FATAL_FAILURE(shoot("typed"));
  EXPECT_EQ(searched(), "a") << "the letter went nowhere";
  EXPECT_TRUE(focusedOnSearchBar(0));

  // Tab goes on from the search field.
  keysThroughX({"Tab"});
  ASSERT_TRUE(pump([&] { return !focusedOnSearchBar(0); })) << "Tab moved nothing";
  ASSERT_NO_FATAL_FAILURE(shoot("tabbed"));
  const auto focused = ui::keyboardFocusedElement(*window);
  EXPECT_TRUE(focusedOnSearchBar(1)) << "Tab went to \"" << (focused ? focused->label : "")
                                     << "\", not to the clear control after the field";
}

INSTANTIATE_TEST_SUITE_P(Hands, CountrySearchClear,
                         ::testing::Values(ClearCase{"ByTheKeyboard", false},
                                           ClearCase{"ByAClick", true}),
                         kit::testing::RowName());

}  // namespace
}  // namespace demo
