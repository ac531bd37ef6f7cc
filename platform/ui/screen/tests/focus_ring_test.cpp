// The painter rings the element the keyboard focused, in the tint of the bar
// above it, and nothing once the focus has gone; the ring stays inside the
// window, inside an alert's card and inside the scroll views and clips
// around its control, and stands apart from a control of its own colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/containers.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/alert_panel_layout.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/screen_colors.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input/tests/window_scene.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/inspector.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"
#include "tests/support/snapshot.h"

namespace platform::ui::controllers::testing {
namespace {

using ui::testing::WindowScene;

using FocusRingTest = ControllerTest;

// Painted colours are blended and rounded: within a few steps.
::testing::AssertionResult near(const Pixel& actual, const Pixel& expected) {
  return kit::testing::pixelNear(actual, expected, 8);
}

using kit::testing::contrast;
using kit::testing::opaquePixel;

TEST_F(FocusRingTest, ThePainterRingsTheFocusInTheBarsTint) {
  WindowScene scene;
  Window& window = *scene.window;
  const Color tint{0.8, 0.1, 0.5, 1};
  scene.navigation->navigationBar().setTintColor(tint.uiColor());
  ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  const auto focused = keyboardFocusedElement(window);
  ASSERT_TRUE(focused);
  ASSERT_EQ(focused->label, "First");
  // On the ring: 3 points left of the frame, half way down; and clear of it.
  const int x = static_cast<int>(focused->frame.x - 3);
  const int y = static_cast<int>(focused->frame.midY());
  const Pixel expected{204, 26, 128, 255};
  const auto ringed = paintWindow(window, 2);
  EXPECT_TRUE(near(ringed.pixel(2 * x, 2 * y), expected));
  EXPECT_FALSE(near(ringed.pixel(2 * x - 8, 2 * y), expected));

  clearKeyboardFocus(window);
  EXPECT_FALSE(near(paintWindow(window, 2).pixel(2 * x, 2 * y), expected));
}

// A screen that appears has its first control focused with no ring, as a
// desktop window's focus shows only once the keyboard is used; a key shows
// it, a touch takes it away with the focus.
TEST_F(FocusRingTest, AScreensFirstFocusIsRingedOnceTheKeyboardIsUsed) {
  WindowScene scene;
  Window& window = *scene.window;
  const Color tint{0.8, 0.1, 0.5, 1};
  scene.navigation->navigationBar().setTintColor(tint.uiColor());
  paintWindow(window, 2);
  scene.navigation->pushViewController(
      std::make_shared<HostingController>(
          VStack({Text("Next screen"), Button("Next", [] {})}).padding(24)),
      false);
  const auto painted = paintWindow(window, 2);
  const auto focused = keyboardFocusedElement(window);
  ASSERT_TRUE(focused);
  ASSERT_EQ(focused->label, "Next");
  const int x = static_cast<int>(2 * (focused->frame.x - 3));
  const int y = static_cast<int>(2 * focused->frame.midY());
  const Pixel ink = opaquePixel(tint);
  EXPECT_FALSE(near(painted.pixel(x, y), ink)) << "a ring before any key";
  showKeyboardFocus(window);
  EXPECT_TRUE(near(paintWindow(window, 2).pixel(x, y), ink)) << "no ring once a key is used";
  sendPointerEvent(window, {PointerPhase::down, {5, 700}, std::chrono::milliseconds(0)});
  sendPointerEvent(window, {PointerPhase::up, {5, 700}, std::chrono::milliseconds(40)});
  EXPECT_FALSE(near(paintWindow(window, 2).pixel(x, y), ink)) << "a ring after a touch";
}

// The bar's close item lies against the window's top edge: its ring comes
// inside the window on every side instead of being cut there.
TEST_F(FocusRingTest, TheRingOfAControlAtTheWindowsEdgeShowsWhole) {
  WindowScene scene;
  Window& window = *scene.window;
  const Color tint{0.8, 0.1, 0.5, 1};
  scene.navigation->navigationBar().setTintColor(tint.uiColor());
  for (const char* label : {"Back", "Close"}) {
    ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
    ASSERT_EQ(keyboardFocusedElement(window)->label, label);
  }
  const Rect frame = keyboardFocusedElement(window)->frame;
  ASSERT_LT(frame.y - 4, 0) << "the close item no longer touches the top edge";
  const auto painted = paintWindow(window, 2);
  const Pixel ink = opaquePixel(tint);
  const auto inked = [&](double x, double y) {
    return near(painted.pixel(static_cast<int>(2 * x), static_cast<int>(2 * y)), ink);
  };
  const Rect bounds = window.bounds();
  // Along each side of the ring, the ring's colour within 5 points of the
  // control's edge, inside the window.
  const auto sideShows = [&](bool vertical, double along, double from, double to) {
    for (double at = std::max(from, 0.0);
         at < std::min(to, vertical ? bounds.height : bounds.width); at += 0.5) {
      if (vertical ? inked(along, at) : inked(at, along)) return true;
    }
    return false;
  };
  EXPECT_TRUE(sideShows(false, frame.midY(), frame.x - 5, frame.x + 1)) << "leading";
  EXPECT_TRUE(sideShows(false, frame.midY(), frame.maxX() - 1, frame.maxX() + 5)) << "trailing";
  EXPECT_TRUE(sideShows(true, frame.midX(), frame.y - 5, frame.y + 3)) << "top";
  EXPECT_TRUE(sideShows(true, frame.midX(), frame.maxY() - 1, frame.maxY() + 5)) << "bottom";
}

// A button filled with the ring's own colour, on a plain or a tinted
// surface, light and dark: between the button and the ring lies a band that
// contrasts with both (at least 3:1), so the ring reads as a ring.
TEST_F(FocusRingTest, TheRingStandsApartFromAButtonOfItsOwnColour) {
  struct Row {
    std::string name;
    ColorScheme scheme;
    bool tintedSurface;
  };
  for (const Row& row : {Row{"plain light", ColorScheme::light, false},
                         Row{"tinted light", ColorScheme::light, true},
                         Row{"tinted dark", ColorScheme::dark, true}}) {
    SCOPED_TRACE(row.name);
    const Color tint = accentColor(row.scheme);
    const Color surface = row.tintedSurface ? tint : systemBackgroundColor(row.scheme);
    auto window = std::make_shared<Window>(std::make_shared<Screen>(Screen::Size{200, 120}, 1));
    auto screen = std::make_shared<HostingController>(
        VStack({Button([] {}, Text("Done").frame(120, 44).background(tint))
                    .buttonStyle(ButtonStyle::plain())})
            .frame(200, 120)
            .background(surface)
            .environment<ColorSchemeKey>(row.scheme));
    screen->setOverrideUserInterfaceStyle(
        row.scheme == ColorScheme::dark ? UserInterfaceStyle::dark : UserInterfaceStyle::light);
    window->setRootViewController(screen);
    window->layoutIfNeeded();
    ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
    const auto focused = keyboardFocusedElement(*window);
    ASSERT_TRUE(focused);
    const Rect frame = focused->frame;
    const auto painted = paintWindow(*window, 2);
    const int y = static_cast<int>(2 * frame.midY());
    const Pixel button = painted.pixel(static_cast<int>(2 * frame.x) + 4, y);
    const Pixel band = painted.pixel(static_cast<int>(2 * (frame.x - 1)), y);
    const Pixel ring = painted.pixel(static_cast<int>(2 * (frame.x - 3)), y);
    EXPECT_TRUE(near(button, opaquePixel(tint)));
    EXPECT_TRUE(near(ring, opaquePixel(tint)));
    EXPECT_GE(contrast(band, ring), 3) << "band and ring";
    EXPECT_GE(contrast(band, button), 3) << "band and button";
  }
}

struct ScrolledRingCase {
  std::string name;
  // Where the focused row's top stands in the list once it has scrolled.
  double rowTop;
};

class ScrolledRowRing : public ControllerTest,
                        public ::testing::WithParamInterface<ScrolledRingCase> {};

// A row of a list in a scroll view, under a rounded clip, over a Continue
// button, focused with Tab, then scrolled by the wheel partly or wholly out
// of the list: what the ring changes on screen lies inside the list (its
// rounded corners included), on what shows of the row, where the row is now;
// a row scrolled out has no ring. A row resting on the list's edge has its
// ring whole, inside the list.
TEST_P(ScrolledRowRing, StaysInsideTheList) {
  constexpr double kRow = 40;
  constexpr double kListHeight = 160;
  constexpr double kCorner = 12;
  const Color tint = accentColor(ColorScheme::light);
  auto window = std::make_shared<Window>(std::make_shared<Screen>(Screen::Size{240, 320}, 1));
  std::vector<ui::View> rows;
  for (int i = 0; i < 10; ++i) {
    // Rows of two greys, each row's whole frame painted: where each row
    // lies shows in the screenshots. The wheel over the list's centre
    // moves the list wherever it falls, on a row or between two.
    const Color grey = i % 2 == 0 ? Color{0.85, 0.85, 0.85, 1} : Color{0.75, 0.75, 0.75, 1};
    rows.push_back(Button([] {}, ui::View(grey).frame(200, kRow))
                       .buttonStyle(ButtonStyle::plain())
                       .accessibilityIdentifier("row-" + std::to_string(i)));
  }
  auto screen = std::make_shared<HostingController>(
      VStack({.spacing = 0}, {ScrollView(VStack({.spacing = 0}, std::move(rows)))
                                  .frame(220, kListHeight)
                                  .clipShape(RoundedRectangle(kCorner)),
                              Button([] {}, ui::View(tint).frame(200, 48))
                                  .buttonStyle(ButtonStyle::plain())
                                  .accessibilityIdentifier("continue")})
          .frame(240, 320)
          .background(Color::white));
  window->setRootViewController(screen);
  window->layoutIfNeeded();
  const Node* listNode = Inspector(screen->tree()).findFirst("ScrollView");
  ASSERT_NE(listNode, nullptr);
  const Rect list = screen->view()->convert(listNode->frame(), nullptr);

  // Tab to the sixth row, which brings it into sight.
  for (int tabs = 0; tabs < 12; ++tabs) {
    ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
    if (keyboardFocusedElement(*window)->identifier == "row-5") break;
  }
  const auto focused = [&] { return keyboardFocusedElement(*window); };
  ASSERT_EQ(focused()->identifier, "row-5");
  // The wheel over the list, until the row's top stands where the case has it.
  const double delta = focused()->frame.y - (list.y + GetParam().rowTop);
  if (delta != 0) {
    ASSERT_TRUE(sendScrollEvent(*window, {list.center(), 0, delta}));
  }
  const Rect row = focused()->frame;
  ASSERT_DOUBLE_EQ(row.y, list.y + GetParam().rowTop) << "the list did not scroll there";

  const auto ringed = paintWindow(*window, 2);
  clearKeyboardFocus(*window);
  const auto unringed = paintWindow(*window, 2);
  const auto folder = ::testing::TempDir() + "focus-ring-" + GetParam().name;
  ringed.writePNG(folder + "-ringed.png");
  const auto ring = kit::testing::changedPixels(unringed, ringed, list, kCorner, 2);
  EXPECT_EQ(ring.outside, 0) << "of " << ring.changed
                             << " pixels of the ring outside the list; see " << folder
                             << "-ringed.png";
  const bool shows = row.intersects(list);
  if (!shows) {
    EXPECT_EQ(ring.changed, 0) << "a ring for a row out of sight";
    return;
  }
  // Along each side of the row that shows, the ring's colour within 4
  // points of its edge (where the row meets the list's edge, inside it).
  const Pixel ink = opaquePixel(tint);
  const auto inked = [&](double x, double y) {
    return near(ringed.pixel(static_cast<int>(2 * x), static_cast<int>(2 * y)), ink);
  };
  const auto sideShows = [&](double edge) {
    for (double y = edge - 4; y <= edge + 4; y += 0.5) {
      if (y > list.y && y < list.maxY() && inked(row.midX(), y)) return true;
    }
    return false;
  };
  EXPECT_TRUE(sideShows(std::max(row.y, list.y))) << "top";
  EXPECT_TRUE(sideShows(std::min(row.maxY(), list.maxY()))) << "bottom";
}

INSTANTIATE_TEST_SUITE_P(Rows, ScrolledRowRing,
                         ::testing::Values(ScrolledRingCase{"PartlyOutBelow", 140},
                                           ScrolledRingCase{"WhollyOutBelow", 200},
                                           ScrolledRingCase{"PartlyOutAbove", -20},
                                           ScrolledRingCase{"WhollyOutAbove", -40},
                                           ScrolledRingCase{"RestingOnTheEdge", 120}),
                         kit::testing::RowName());

struct AlertRingCase {
  std::string name;
  AlertController::Style style;
  std::vector<std::string> actions;
};

class AlertFocusRing : public ControllerTest,
                       public ::testing::WithParamInterface<AlertRingCase> {};

// Each of an alert's buttons, focused in turn: what the ring changes on
// screen lies inside the alert's card (its rounded corners included), and
// the ring shows on every side of the button.
TEST_P(AlertFocusRing, StaysInsideTheAlertsCard) {
  auto window = std::make_shared<Window>(std::make_shared<Screen>(Screen::Size{320, 480}, 1));
  auto presenter = std::make_shared<ViewController>();
  window->setRootViewController(presenter);
  auto alert =
      std::make_shared<AlertController>("Leave?", "Your progress will be lost.", GetParam().style);
  for (const auto& title : GetParam().actions)
    alert->addAction(std::make_shared<AlertAction>(title, AlertAction::Style::defaultStyle));
  presenter->present(alert, false);
  window->layoutIfNeeded();
  const auto layout = layoutAlertPanel(*alert, *Application::shared().textMeasurer());
  ASSERT_TRUE(layout);
  const Rect card = alert->view()->convert(layout->panel, nullptr);
  const auto unfocused = paintWindow(*window, 2);
  const Pixel ink = opaquePixel(accentColor(ColorScheme::light));

  for (std::size_t i = 0; i < GetParam().actions.size(); ++i) {
    ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
    const auto focused = keyboardFocusedElement(*window);
    ASSERT_TRUE(focused);
    SCOPED_TRACE(focused->label);
    const auto ringed = paintWindow(*window, 2);
    EXPECT_EQ(kit::testing::changedPixels(unfocused, ringed, card, layout->cornerRadius, 2).outside,
              0)
        << "pixels of the ring outside the card";

    // Within 5 points of each of the button's edges, the ring's colour.
    const Rect frame = focused->frame;
    const auto inked = [&](double x, double y) {
      return near(ringed.pixel(static_cast<int>(2 * x), static_cast<int>(2 * y)), ink);
    };
    const auto sideShows = [&](bool vertical, double along, double edge) {
      for (double at = edge - 5; at <= edge + 5; at += 0.5) {
        if (vertical ? inked(along, at) : inked(at, along)) return true;
      }
      return false;
    };
    EXPECT_TRUE(sideShows(false, frame.midY(), frame.x)) << "leading";
    EXPECT_TRUE(sideShows(false, frame.midY(), frame.maxX())) << "trailing";
    EXPECT_TRUE(sideShows(true, frame.midX(), frame.y)) << "top";
    EXPECT_TRUE(sideShows(true, frame.midX(), frame.maxY())) << "bottom";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Alerts, AlertFocusRing,
    ::testing::Values(
        AlertRingCase{"TwoSideBySide", AlertController::Style::alert, {"Leave", "Stay"}},
        AlertRingCase{"ThreeStacked", AlertController::Style::alert, {"Retry", "Leave", "Stay"}},
        AlertRingCase{"AnActionSheet", AlertController::Style::actionSheet, {"Retake", "Keep"}}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::ui::controllers::testing
