// The status screen as the window painter shows it, light and dark, against
// committed snapshots: on a full screen, and in a bottom sheet presented
// over a dimmed screen of a phone with a home indicator.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/ui/presentation/bottom_sheet_view_controller.h"
#include "Core/ui/screens/status.h"
#include "Core/ui/tests/snapshot_family.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/tokens_theme.h"
#include "platform/device/screen.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "tests/support/row_name.h"
#include "tests/support/snapshot.h"

namespace core {
namespace {

namespace ui = platform::ui;
namespace controllers = platform::ui::controllers;

// Builds status screens in a fixed font, lays them out in a window of 390 by 844 points and
// compares the painted result with a stored image. The views pass through the function here, which
// puts the registered snapshot family into the environment, so registration has to succeed before
// anything is drawn. A row of the table picks the style and whether a second status screen is
// presented over the first as a sheet. Queued work and the presentation have to finish before
// painting, or the image would show a state in between.
ui::View statusInFamily(const ui::View& view) {
  return view.environment<FontFamilyKey>(std::string(testing::kSnapshotFamily));
}

// Fills most of the screen's optional parts at once: a leading icon, a link inside the subtitle, a
// banner and both buttons. One image then covers how they sit together.
ui::View statusFailedScreen() {
  return Status(Status::ViewState(
      "We could not read your document",
      "Make sure the whole document is in the frame and nothing covers it. "
      "<link href=\"https://example.com/help\">Get help</link>",
      PralixIcon::ViewState(PralixIcon::Style::negative, "xmark", "Error"), std::nullopt,
      Banner::ViewState{.title = std::nullopt,
                        .message = "You have two attempts left.",
                        .style = Banner::Style::warning,
                        .iconAccessibilityLabel = std::nullopt,
                        .accessibilityIdentifier = "attempts"},
      PralixButtonState(true, "Try again", false, std::nullopt, true, [] {}),
      PralixButtonState(false, "Choose another document", false, std::nullopt, true, [] {}),
      false));
}

// Has no banner and a single button, so the sheet stays short and part of the screen behind it
// remains visible in the image.
ui::View statusCameraSheet() {
  return Status(Status::ViewState(
      "Allow camera access", "We need your camera to take a photo of your document.",
      PralixIcon::ViewState(PralixIcon::Style::neutral, "camera", "Camera"), std::nullopt,
      std::nullopt, PralixButtonState(true, "Allow", false, std::nullopt, true, [] {}),
      std::nullopt, false));
}

struct StatusSnapshotRow {
  std::string name;
  bool inSheet;
  platform::UserInterfaceStyle style;
  std::string snapshot;
};

// ControllerTest is already a fixture, so the parameter comes in through WithParamInterface
// instead of TestWithParam, which would bring in a second test base.
class StatusSnapshot : public controllers::testing::ControllerTest,
                       public ::testing::WithParamInterface<StatusSnapshotRow> {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    // Comes after the base set-up and makes layout measure text with Pango, so that line breaks
    // and heights follow the registered font.
    controllers::Application::shared().setTextMeasurer(std::make_shared<ui::PangoTextMeasurer>());
  }
};

TEST_P(StatusSnapshot, MatchesTheCommittedImage) {
  ASSERT_TRUE(testing::registerSnapshotFamily());
  const auto& row = GetParam();
  // The tokens' theme takes its mode from the process's style.
  platform::ScopedUserInterfaceStyle style{row.style};
  auto window = std::make_shared<controllers::Window>(
      std::make_shared<platform::Screen>(platform::Screen::Size{390, 844}, 1));
  // Reserves 34 points at the bottom, which the layout of both the screen and the sheet has to
  // respect.
  window->setSafeAreaInsets({0, 0, 34, 0});
  auto screen =
      std::make_shared<controllers::HostingController>(statusInFamily(statusFailedScreen()));
  screen->setOverrideUserInterfaceStyle(row.style);
  window->setRootViewController(screen);
  // Lets work queued by showing the screen run before a sheet is presented over it or the window
  // is painted.
  for (int turn = 0; turn < 3; ++turn) runMainQueueTurn();
  if (row.inSheet) {
    auto sheet = std::make_shared<BottomSheetViewController>(statusInFamily(statusCameraSheet()),
                                                             true, tokenry::TokensTheme(), nullptr);
    screen->present(sheet, true);
    // The sheet is presented with animation, so time is moved on before the queue runs again and
    // the window is laid out.
    advance(1);
    for (int turn = 0; turn < 3; ++turn) runMainQueueTurn();
    window->layoutIfNeeded();
    // Without this check a sheet that failed to appear would show up merely as a puzzling image
    // difference.
    ASSERT_EQ(screen->presentedViewController(), sheet);
  }
  // The scale of 1 matches the window's screen, so one point becomes one pixel.
  const ui::Painter painter = ui::paintWindow(*window, 1);
  EXPECT_TRUE(kit::testing::matchesSnapshot(painter, row.snapshot));
}

// The rows leave the style empty because inLightAndDark takes them as templates for the two
// styles.
INSTANTIATE_TEST_SUITE_P(Status, StatusSnapshot,
                         ::testing::ValuesIn(kit::testing::inLightAndDark<StatusSnapshotRow>({
                             {"FullScreen", false, {}, "status"},
                             {"Sheet", true, {}, "status_sheet"},
                         })),
                         kit::testing::RowName());

}  // namespace
}  // namespace core
