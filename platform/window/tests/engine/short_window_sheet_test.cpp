// The kit's status sheet ("All set": a check mark tile, a title, a text and
// Done) in a desktop window made short through the X server: the sheet
// takes the window's height, Done stands whole on screen and takes Tab and
// Return, and the tile shows whole above the text, which the wheel scrolls
// while Done stays whole.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/pralix_button_state.h"
#include "Core/ui/components/pralix_icon.h"
#include "Core/ui/presentation/bottom_sheet_view_controller.h"
#include "Core/ui/screens/status.h"
#include "design-tokens/tokens_theme.h"
#include "platform/ui/containers.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/inspector.h"
#include "platform/ui/text.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tests/support/rect_within.h"
#include "tests/support/snapshot.h"

namespace platform::window::testing {
namespace {

using kit::testing::within;

class ShortWindowSheetThroughX : public XWindowFixture {
 protected:
  std::shared_ptr<core::BottomSheetViewController> allSet() {
    const core::Status::ViewState state(
        "All set",
        "Your document's country is chosen and your camera's picture came through. You can go "
        "on.",
        core::PralixIcon::ViewState(core::PralixIcon::Style::neutral,
                                    core::PralixIcon::AnimatedCheckmark{}, std::nullopt),
        std::nullopt, std::nullopt,
        core::PralixButtonState(true, "Done", false, std::nullopt, true, [this] { ++dones; }),
        std::nullopt, false);
    return std::make_shared<core::BottomSheetViewController>(
        core::Status(state), false, tokenry::TokensTheme(), [](core::BottomSheetDismissMethod) {});
  }

  int dones = 0;
};

TEST_F(ShortWindowSheetThroughX, DoneAndTheIconStayWholeAndDoneTakesTheKeyboard) {
  auto presenter = std::make_shared<ui::controllers::ViewController>();
  ASSERT_NO_FATAL_FAILURE(open(presenter, "short-sheet", 390, 700));
  ASSERT_TRUE(focusThroughX());
  auto sheet = allSet();
  presenter->present(sheet, false);
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle() && !sheet->transitionCoordinator(); }));

  ASSERT_TRUE(resizeThroughX(390, 240));
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
  const ui::Rect bounds = window->bounds();
  ASSERT_LT(bounds.height, 300);
  window->layoutIfNeeded();
  auto& hosted = *sheet->hostingController;
  const ui::Inspector inspector(hosted.tree());
  const auto body = [&] {
    for (auto* text : ui::Inspector(hosted.tree()).findAll("Text")) {
      if (ui::textContent(*text).starts_with("Your document's"))
        return frameInWindow(hosted, *text);
    }
    ADD_FAILURE() << "no body text";
    return ui::Rect{};
  };
  const auto* done = inspector.find("primary-button");
  const auto* icon = inspector.findFirst("Circle");
  const auto* scroll = inspector.findFirst("ScrollView");
  ASSERT_TRUE(done && icon && scroll);
  EXPECT_TRUE(within(frameInWindow(hosted, *done), bounds)) << "Done is cut";
  EXPECT_TRUE(within(frameInWindow(hosted, *icon), bounds)) << "the icon is cut";
  EXPECT_TRUE(within(frameInWindow(hosted, *icon), frameInWindow(hosted, *scroll)))
      << "the icon is clipped";
  EXPECT_TRUE(within(frameInWindow(hosted, *scroll), bounds));
  // What the window shows is what the painter paints of that.
  const auto unscrolled = screenshot();
  EXPECT_EQ(pixelsApartFromTheHeadlessPaint(unscrolled), 0);

  // The wheel over the text moves it up, on screen too; Done stays whole.
  const ui::Rect text = body();
  const ui::Rect scrollFrame = frameInWindow(hosted, *scroll);
  ASSERT_TRUE(scrollDownThroughX(scrollFrame.center(), 3));
  EXPECT_TRUE(waitFor([&] {
    window->layoutIfNeeded();
    return body().y < text.y && desktop->isIdle();
  })) << "the text did not scroll";
  EXPECT_TRUE(within(frameInWindow(hosted, "primary-button"), bounds)) << "Done is cut";
  const auto scrolled = screenshot();
  EXPECT_EQ(pixelsApartFromTheHeadlessPaint(scrolled), 0);
  int moved = 0;
  for (int y = static_cast<int>(scrollFrame.y); y < static_cast<int>(scrollFrame.maxY()); ++y) {
    for (int x = static_cast<int>(scrollFrame.x); x < static_cast<int>(scrollFrame.maxX()); ++x) {
      if (!kit::testing::pixelNear(unscrolled.pixel(x, y), scrolled.pixel(x, y), 2)) ++moved;
    }
  }
  EXPECT_GT(moved, 0) << "the screen shows the text where it was";

  // Tab as often as Done is far in the window's order, then Return.
  std::vector<std::string> tabs;
  for (const auto& element : ui::windowElements(*window)) {
    if (!element.takesFocus()) continue;
    tabs.emplace_back("Tab");
    if (element.label == "Done") break;
  }
  keysThroughX(tabs);
  ASSERT_TRUE(waitFor([&] {
    const auto focused = ui::keyboardFocusedElement(*window);
    return focused && focused->label == "Done";
  }));
  EXPECT_TRUE(within(ui::keyboardFocusedElement(*window)->frame, bounds));
  keysThroughX({"Return"});
  ASSERT_TRUE(waitFor([&] { return dones == 1; }));
}

}  // namespace
}  // namespace platform::window::testing
