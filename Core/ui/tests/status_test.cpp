// The status screen: what it shows for its state (icons or the spinner, the
// spoken title, the buttons in order, the banner unannounced), the first
// state kept, and its two layouts: only its content's height inside a
// bottom sheet, centred and scrolling on a full screen.

#include "Core/ui/screens/status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/bottom_sheet.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/containers.h"
#include "platform/ui/controls.h"
#include "platform/ui/inspector.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

// Builds a Status view from small state helpers and inspects the laid-out tree: which nodes exist,
// where their frames lie and what a screen reader gets. Tests start from statusState, which has
// neither banner nor buttons, and add the parts they need before handing it to the view. This
// subtitle doubles as the default text and as the label by which layout tests find the bottom of
// the content block, so both uses must stay the same string.
const char* const kStatusSubtitle = "We could not read your document.";

// A nullopt label makes an icon with nothing to speak, which is a different case from having no
// icon.
PralixIcon::ViewState statusIcon(std::optional<std::string> label) {
  return {PralixIcon::Style::negative, "exclamationmark", std::move(label)};
}

PralixButtonState statusButton(bool primary, std::string title) {
  return {primary, std::move(title), false, std::nullopt, true, [] {}};
}

// The three nullopt values in the middle are the banner, the primary button and the secondary
// button; tests set those by name on the returned state.
Status::ViewState statusState(std::optional<PralixIcon::ViewState> leading = std::nullopt,
                              std::optional<PralixIcon::ViewState> trailing = std::nullopt,
                              bool isLoading = false, std::string subtitle = kStatusSubtitle) {
  return {"Try again",  std::move(subtitle), std::move(leading), std::move(trailing),
          std::nullopt, std::nullopt,        std::nullopt,       isLoading};
}

// Needs an exact match and returns a copy of the first such element in reading order, or nullopt,
// so callers assert on the result before using its frame.
std::optional<ui::AccessibilityElement> statusElementLabelled(const ui::Inspector& inspector,
                                                              const std::string& label) {
  for (const auto& element : inspector.readingOrder()) {
    if (element.label == label) return element;
  }
  return std::nullopt;
}

struct StatusHeaderCase {
  std::string name;
  std::optional<PralixIcon::ViewState> leading;
  std::optional<PralixIcon::ViewState> trailing;
  std::string spoken;
};

class StatusHeader : public ::testing::TestWithParam<StatusHeaderCase> {};

TEST_P(StatusHeader, SpeaksTheLeadingIconsLabelBeforeTheTitle) {
  const auto& row = GetParam();
  TestTree tree(Status(statusState(row.leading, row.trailing)));
  ui::Inspector inspector(tree.tree);
  // Reads the label of the accessibility element, not the visible text, because the icon's label
  // is joined to the title there: "Error" and "Try again" become "Error, Try again".
  const auto title = inspector.element("title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->label, row.spoken);
}

// The second case has an unlabelled leading icon and a labelled trailing one, showing that the
// trailing label does not step in and that no stray comma is left in front of the title.
INSTANTIATE_TEST_SUITE_P(
    Status, StatusHeader,
    ::testing::Values(
        StatusHeaderCase{"LeadingWithLabel", statusIcon("Error"), std::nullopt, "Error, Try again"},
        StatusHeaderCase{"LeadingWithoutLabel", statusIcon(std::nullopt), statusIcon("Other"),
                         "Try again"},
        StatusHeaderCase{"OnlyTrailing", std::nullopt, statusIcon("Error"), "Try again"},
        StatusHeaderCase{"NoIcon", std::nullopt, std::nullopt, "Try again"}),
    kit::testing::RowName());

// The icon and spinner fields are expected node counts, not inputs.
struct StatusTopCase {
  std::string name;
  bool leading;
  bool trailing;
  bool isLoading;
  std::size_t icons;
  std::size_t spinners;
};

class StatusTop : public ::testing::TestWithParam<StatusTopCase> {};

TEST_P(StatusTop, ShowsTheSpinnerInsteadOfTheIconsWhileLoading) {
  const auto& row = GetParam();
  TestTree tree(Status(statusState(row.leading ? std::optional(statusIcon("A")) : std::nullopt,
                                   row.trailing ? std::optional(statusIcon("B")) : std::nullopt,
                                   row.isLoading)));
  ui::Inspector inspector(tree.tree);
  EXPECT_EQ(inspector.findAll("PralixIcon").size(), row.icons);
  EXPECT_EQ(inspector.findAll("LoadingSpinner").size(), row.spinners);
  // Checks the first element read, since the icons and the spinner belong to the top of the screen
  // and would come before the title if they were exposed.
  const auto order = inspector.readingOrder();
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.front().identifier, "title") << "the icons and the spinner are never read";
}

// Loading replaces both icons with one spinner, and shows that spinner even when there were no
// icons to replace.
INSTANTIATE_TEST_SUITE_P(
    Status, StatusTop,
    ::testing::Values(StatusTopCase{"BothIcons", true, true, false, 2, 0},
                      StatusTopCase{"LoadingWithBothIcons", true, true, true, 0, 1},
                      StatusTopCase{"LoadingWithoutIcons", false, false, true, 0, 1},
                      StatusTopCase{"Neither", false, false, false, 0, 0}),
    kit::testing::RowName());

TEST(Status, PutsTheSecondaryButtonAboveThePrimaryOne) {
  // The buttons are expected as identifiers, which depend on a button's role and not on its title.
  struct Row {
    std::optional<PralixButtonState> primary;
    std::optional<PralixButtonState> secondary;
    std::vector<std::string> buttons;
  };
  const std::vector<Row> rows = {
      {std::nullopt, statusButton(false, "Later"), {"secondary-button"}},
      {statusButton(true, "Retry"),
       statusButton(false, "Later"),
       {"secondary-button", "primary-button"}},
      {std::nullopt, std::nullopt, {}},
  };
  for (const auto& row : rows) {
    auto shown = statusState();
    shown.primaryButton = row.primary;
    shown.secondaryButton = row.secondary;
    TestTree tree{Status(shown)};
    ui::Inspector inspector(tree.tree);
    // Top to bottom.
    auto elements = inspector.elementsWithTraits(ui::AccessibilityTraits::isButton());
    // Sorting by vertical position makes the comparison about what is seen on screen, whatever
    // order the inspector returns the elements in.
    std::sort(elements.begin(), elements.end(),
              [](const auto& a, const auto& b) { return a.frame.y < b.frame.y; });
    std::vector<std::string> found;
    for (const auto& element : elements) found.push_back(element.identifier);
    EXPECT_EQ(found, row.buttons);
    EXPECT_FALSE(inspector.findFirst("Footer")) << "the footer is hidden";
  }
}

TEST(Status, ShowsTheBannerOutsideTheScrollViewWithoutAnnouncingIt) {
  // Clears the shared settings first, so that an announcement left by an earlier test cannot fail
  // the check at the end.
  ui::AccessibilitySettings::shared().reset();
  // 3000 characters are far more than the screen can hold, which forces the content to scroll and
  // puts pressure on the space for the banner and the button.
  auto shown = statusState(statusIcon("Error"), std::nullopt, false, std::string(3000, 'x'));
  shown.banner = Banner::ViewState{.title = "Note",
                                   .message = "Your photos were deleted.",
                                   .style = Banner::Style::warning,
                                   .iconAccessibilityLabel = std::nullopt,
                                   .accessibilityIdentifier = "note"};
  shown.primaryButton = statusButton(true, "Retry");
  TestTree tree{Status(shown)};
  ui::Inspector inspector(tree.tree);
  const auto* scrollView = inspector.findFirst("ScrollView");
  ASSERT_TRUE(scrollView);
  const auto scrollFrame = scrollView->frame();
  EXPECT_GT(ui::ScrollViewImpl::maximumOffset(*scrollView).y, 0) << "long content scrolls";
  const auto banner = inspector.find("note")->frame();
  const auto retry = inspector.find("primary-button")->frame();
  // The banner must start at or below the end of the scroll view, and the button at or below the
  // end of the banner, so neither scrolls away with the long text.
  EXPECT_GE(banner.y, scrollFrame.y + scrollFrame.height);
  EXPECT_GE(retry.y, banner.y + banner.height);
  EXPECT_LE(retry.y + retry.height, 844) << "the buttons stay on screen";
  EXPECT_TRUE(ui::AccessibilitySettings::shared().announcements().empty());
}

TEST(Status, CentresShortContentOnAFullScreen) {
  TestTree tree(Status(statusState(statusIcon("Error"))));
  ui::Inspector inspector(tree.tree);
  const auto* scrollView = inspector.findFirst("ScrollView");
  ASSERT_TRUE(scrollView);
  const auto scrollFrame = scrollView->frame();
  // Content that fits must leave nothing to scroll; otherwise the centre worked out below would
  // depend on the offset.
  EXPECT_EQ(ui::ScrollViewImpl::maximumOffset(*scrollView).y, 0);
  // The block runs from the top of the icon to the bottom of the subtitle. Its midpoint is
  // compared with that of the scroll view, with half a point allowed for rounding.
  const double top = inspector.findFirst("PralixIcon")->frame().y;
  const auto subtitle = statusElementLabelled(inspector, kStatusSubtitle);
  ASSERT_TRUE(subtitle);
  const double bottom = subtitle->frame.y + subtitle->frame.height;
  EXPECT_NEAR((top + bottom) / 2, scrollFrame.y + scrollFrame.height / 2, 0.5);
}

TEST(Status, TakesOnlyItsContentsHeightInABottomSheet) {
  // fixedSize(false, true) keeps the offered width but lets the height be the content's own, so
  // the frames show what the sheet asks for and not what the window offers.
  TestTree tree(ui::View(BottomSheet(false, [] {
                  return ui::View(Status(statusState(statusIcon("Error"))));
                })).fixedSize(false, true));
  ui::Inspector inspector(tree.tree);
  const auto* scrollView = inspector.findFirst("ScrollView");
  ASSERT_TRUE(scrollView);
  const auto scrollFrame = scrollView->frame();
  const double top = inspector.findFirst("PralixIcon")->frame().y;
  const auto subtitle = statusElementLabelled(inspector, kStatusSubtitle);
  ASSERT_TRUE(subtitle);
  // 12 points above and below the block, nothing more.
  EXPECT_DOUBLE_EQ(top - scrollFrame.y, 12);
  EXPECT_DOUBLE_EQ(
      scrollFrame.y + scrollFrame.height - (subtitle->frame.y + subtitle->frame.height), 12);
  // A loose upper bound: a layout that still filled the 844-point screen would go well past 400.
  EXPECT_LT(inspector.root().frame().height, 400)
      << "the sheet is only as tall as the screen needs";
}

// Changes the status it shows when tapped.
struct StatusStateSwitcher {
  ui::View body() const {
    // The button's closure captures a copy of this handle, and setting through it changes the
    // state that body reads on its next run.
    auto second = ui::useState(false);
    auto shown = statusState();
    // A later run passes a state with a new title to the Status at the same place in the stack, so
    // the view keeps its identity while its input changes.
    if (second.get()) shown.title = "Done";
    return ui::VStack({ui::Button([second] { second.set(true); }, ui::Text("Switch"))
                           .accessibilityIdentifier("switch"),
                       Status(shown)});
  }
};

TEST(Status, KeepsTheStateItFirstShowed) {
  TestTree tree(StatusStateSwitcher{});
  ui::Inspector inspector(tree.tree);
  ASSERT_TRUE(inspector.tap(*inspector.find("switch")));
  // The title must still be the one from the first state, although the parent now has "Done" to
  // pass; new input alone does not replace what the screen shows.
  EXPECT_EQ(inspector.element("title")->label, "Try again");
}

}  // namespace
}  // namespace core
