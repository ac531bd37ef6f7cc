// The painter rings the element the keyboard focused, in the tint of the bar
// above it, and nothing once the focus has gone.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input/tests/window_scene.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/screen/window_painter.h"

namespace platform::ui::controllers::testing {
namespace {

using ui::testing::WindowScene;

using FocusRingTest = ControllerTest;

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
  const auto near = [](const Pixel& a, const Pixel& b) {
    return std::abs(a.red - b.red) <= 8 && std::abs(a.green - b.green) <= 8 &&
           std::abs(a.blue - b.blue) <= 8;
  };
  const auto ringed = paintWindow(window, 2);
  EXPECT_TRUE(near(ringed.pixel(2 * x, 2 * y), expected));
  EXPECT_FALSE(near(ringed.pixel(2 * x - 8, 2 * y), expected));

  clearKeyboardFocus(window);
  EXPECT_FALSE(near(paintWindow(window, 2).pixel(2 * x, 2 * y), expected));
}

}  // namespace
}  // namespace platform::ui::controllers::testing
