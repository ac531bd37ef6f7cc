// The kit's components as the window painter shows them, light and dark,
// against committed snapshots: a full screen on the scaffold (header, linked
// body text, list, banner, two buttons) at a phone's width, where the
// buttons stand in a column, and at a tablet's, where they stand in a row;
// and selection rows over a PIN display. The texts are drawn with a font
// file of the tests registered under a name no system has, so that no
// fontconfig choice shows in the images. The permission gate shows its
// primer; the information and preview screens are shown with an icon, a
// banner and a picture in the media card.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/analytics/tests/recording_tracker.h"
#include "Core/ui/components/banner.h"
#include "Core/ui/components/link_markup_parser.h"
#include "Core/ui/components/linked_body_text.h"
#include "Core/ui/components/list.h"
#include "Core/ui/components/list_state.h"
#include "Core/ui/components/pin_input.h"
#include "Core/ui/components/pralix_button_state.h"
#include "Core/ui/components/pralix_header.h"
#include "Core/ui/components/search_bar.h"
#include "Core/ui/components/selection_list.h"
#include "Core/ui/components/selection_option.h"
#include "Core/ui/screens/base.h"
#include "Core/ui/screens/content.h"
#include "Core/ui/screens/permissions_wrapper.h"
#include "Core/ui/screens/preview.h"
#include "Core/ui/screens/selection.h"
#include "Core/ui/tests/permission_gate_test_support.h"
#include "Core/ui/tests/screen_test_support.h"
#include "Core/ui/tests/snapshot_family.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/device/screen.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "tests/support/row_name.h"
#include "tests/support/snapshot.h"

namespace core {
namespace {

namespace ui = platform::ui;

using testing::kSnapshotFamily;
using testing::registerSnapshotFamily;

std::vector<PralixButtonState> snapshotScreenButtons() {
  return {PralixButtonState(true, "Continue", false, std::nullopt, true, [] {}),
          PralixButtonState(false, "Try another document", false, std::nullopt, true, [] {})};
}

ui::View fullScreen() {
  auto markup = LinkMarkupParser::parse(
      "We check your identity document and compare it with a selfie. Read our "
      "<link href=\"https://example.com/privacy\">privacy notice</link> first.");
  return ui::View(Base(snapshotScreenButtons(), false, std::nullopt, [markup] {
    return ui::VStack(
        {.alignment = ui::HorizontalAlignment::leading, .spacing = 16},
        {
            PralixHeader("Verify your identity", std::nullopt, PralixTextAlignment::leading),
            LinkedBodyText(markup->attributedString, PralixTextAlignment::leading),
            List(ListState("You will need", ListState::Ordered{{"A valid identity document",
                                                                "Good light", "Two minutes"}})),
            Banner({.title = "Tip",
                    .message = "Take the photo on a plain, dark surface.",
                    .style = Banner::Style::info,
                    .iconAccessibilityLabel = std::nullopt,
                    .accessibilityIdentifier = "tip"},
                   false),
        });
  }));
}

ui::View selectionRowsAndPIN() {
  using Image = SelectionOption::ViewState::SelectionOptionImage;
  std::vector<SelectionOption::ViewState> rows = {
      {std::nullopt, "Passport", std::nullopt, Image::chevron(Image::Direction::right), false,
       false, std::nullopt, "passport"},
      {std::nullopt, "Identity card", "Front and back", Image::checkmark(), true, false,
       std::nullopt, "identity-card"},
      {std::nullopt, "Driving licence", std::nullopt, Image::chevron(Image::Direction::down), false,
       true, std::nullopt, "driving-licence"},
  };
  return ui::VStack({.spacing = 24},
                    {
                        SelectionList(SelectionListState("Choose your document", rows), [](int) {}),
                        PINInput(PINInput::ViewState("482", 6)),
                        ui::Spacer(),
                    })
      .padding(24);
}

// The permission gate on its primer for the camera and the microphone, in
// the kit's English texts.
ui::View permissionPrimer() {
  return PermissionsWrapper(
      Permission::cameraAndMicrophone, std::make_shared<testing::ScriptedPermissionsManager>(),
      []() -> std::shared_ptr<CameraSessionProtocol> { return nullptr; },
      std::make_shared<testing::RecordingTracker>(), testing::englishPrimer(), [] {},
      [](std::shared_ptr<CameraSessionProtocol>) { return ui::EmptyView(); });
}

// The information screen with an icon on top, a body text and list and a
// banner above its two buttons.
ui::View contentWithIconAndBanner() {
  return Content(Content::ViewState(
      "Scan the back of your card", std::nullopt,
      Content::ViewState::BodyState(
          "Turn your card over and hold it inside the frame.",
          ListState(std::nullopt, ListState::Unordered{{"Avoid glare", "Keep it flat"}}),
          std::nullopt, std::nullopt, std::nullopt, std::nullopt),
      PralixButtonState(true, "Continue", false, std::nullopt, true, [] {}),
      PralixButtonState(false, "Not now", false, std::nullopt, true, [] {}), std::nullopt, nullptr,
      PralixIcon::ViewState(PralixIcon::Style::neutral, "doc.text", "Document"),
      Banner::ViewState{.title = std::nullopt,
                        .message = "Your card never leaves this device unencrypted.",
                        .style = Banner::Style::neutral,
                        .iconAccessibilityLabel = std::nullopt,
                        .accessibilityIdentifier = "note"}));
}

// The preview of a photo in the media card, under a warning banner.
ui::View previewWithBodyImage() {
  return Preview(Preview::ViewState(
      "Check your photo", "Make sure the whole card shows and the text is sharp.",
      MediaContainer::MediaType::bodyImage(bandedTestPicture(320, 180), "Your photo"),
      PralixButtonState(true, "Upload", false, std::nullopt, true, [] {}),
      PralixButtonState(false, "Retake", false, std::nullopt, true, [] {}),
      Banner::ViewState{.title = "Glare",
                        .message = "Part of the card may be hard to read.",
                        .style = Banner::Style::warning,
                        .iconAccessibilityLabel = std::nullopt,
                        .accessibilityIdentifier = "glare"}));
}

// A chooser whose search bar stays put over the scrolling sections.
ui::View selectionWithPinnedSearch() {
  using Image = SelectionOption::ViewState::SelectionOptionImage;
  auto row = [](std::string title, bool selected) {
    return SelectionOption::ViewState(std::nullopt, std::move(title), std::nullopt,
                                      selected ? std::optional(Image::checkmark()) : std::nullopt,
                                      selected, false, std::nullopt, std::nullopt);
  };
  SelectionViewState state(
      "Where was your document issued?", "Choose the country shown on your document.",
      {SelectionListState("Suggested", {row("Germany", true), row("France", false)}),
       SelectionListState("All countries",
                          {row("Austria", false), row("Belgium", false), row("Denmark", false),
                           row("Estonia", false), row("Finland", false), row("Greece", false)})},
      std::nullopt, PralixButtonState(true, "Continue", false, std::nullopt, true, [] {}),
      std::nullopt);
  return Selection(
      state, std::nullopt, false, false,
      [] { return SearchBar("Search countries", ui::Binding<std::string>::constant(""), "Clear"); },
      [](int, int) {});
}

struct ComponentSnapshotRow {
  std::string name;
  std::function<ui::View()> screen;
  ui::Size window;
  platform::UserInterfaceStyle style;
  std::string snapshot;
};

class ComponentSnapshot : public ui::controllers::testing::ControllerTest,
                          public ::testing::WithParamInterface<ComponentSnapshotRow> {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    ui::controllers::Application::shared().setTextMeasurer(
        std::make_shared<ui::PangoTextMeasurer>());
  }
};

TEST_P(ComponentSnapshot, MatchesTheCommittedImage) {
  ASSERT_TRUE(registerSnapshotFamily());
  const auto& row = GetParam();
  // The tokens' theme takes its mode from the process's style.
  platform::ScopedUserInterfaceStyle style{row.style};
  auto window = std::make_shared<ui::controllers::Window>(std::make_shared<platform::Screen>(
      platform::Screen::Size{row.window.width, row.window.height}, 1));
  auto screen = std::make_shared<ui::controllers::HostingController>(
      row.screen().environment<FontFamilyKey>(std::string(kSnapshotFamily)));
  screen->setOverrideUserInterfaceStyle(row.style);
  window->setRootViewController(screen);
  // The button dock takes its axis from the width it measured on appearing.
  for (int turn = 0; turn < 3; ++turn) runMainQueueTurn();
  const ui::Painter painter = ui::paintWindow(*window, 1);
  EXPECT_TRUE(kit::testing::matchesSnapshot(painter, row.snapshot));
}

const ui::Size kPhone{390, 844};
const ui::Size kTablet{768, 1024};

INSTANTIATE_TEST_SUITE_P(Screens, ComponentSnapshot,
                         ::testing::ValuesIn(kit::testing::inLightAndDark<ComponentSnapshotRow>({
                             {"ScaffoldColumn", fullScreen, kPhone, {}, "scaffold_column"},
                             {"ScaffoldRow", fullScreen, kTablet, {}, "scaffold_row"},
                             {"SelectionAndPIN", selectionRowsAndPIN, kPhone, {}, "selection_pin"},
                         })),
                         kit::testing::RowName());

INSTANTIATE_TEST_SUITE_P(PermissionGate, ComponentSnapshot,
                         ::testing::ValuesIn(kit::testing::inLightAndDark<ComponentSnapshotRow>({
                             {"Primer", permissionPrimer, kPhone, {}, "permission_primer"},
                         })),
                         kit::testing::RowName());

INSTANTIATE_TEST_SUITE_P(
    Selection, ComponentSnapshot,
    ::testing::ValuesIn(kit::testing::inLightAndDark<ComponentSnapshotRow>({
        {"PinnedSearch", selectionWithPinnedSearch, kPhone, {}, "selection_pinned_search"},
    })),
    kit::testing::RowName());

INSTANTIATE_TEST_SUITE_P(InformationScreens, ComponentSnapshot,
                         ::testing::ValuesIn(kit::testing::inLightAndDark<ComponentSnapshotRow>({
                             {"Content", contentWithIconAndBanner, kPhone, {}, "content"},
                             {"Preview", previewWithBodyImage, kPhone, {}, "preview"},
                         })),
                         kit::testing::RowName());

}  // namespace
}  // namespace core
