// The information screen: its buttons, the top visual (media over icon),
// the header's spoken text, the reading order's priorities, the banner
// outside the scrolling area, what the body state carries but does not
// draw, and the first state kept per identity.

#include "Core/ui/screens/content.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Core/ui/tests/screen_test_support.h"
#include "platform/http/url.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/inspector.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"
#include "translation-keys/module_translations_protocol.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

// Mounts the information screen from hand-made states and reads the result back through
// ui::Inspector as frames, spoken elements, sort priorities and taps. The helpers build a small
// valid state; a test then changes only the fields it is about and hands the state to Content
// before the tree is made. Two parameterised suites cover the choice between media and icon and
// the spoken header, while the remaining tests look at order, spacing, the banner and the player's
// texts. Taps go into a vector owned by the test, reached through a plain pointer, so the vector
// has to outlive the buttons that write to it.
PralixIcon::ViewState titleIcon(std::optional<std::string> label) {
  return PralixIcon::ViewState(PralixIcon::Style::neutral, "doc.text", std::move(label));
}

// The one-item list gives the body a second row below the text, which the spacing and
// reading-order tests rely on. No text and an empty text are different inputs here: they lead to
// different gaps above the list.
Content::ViewState::BodyState bodyState(std::optional<std::string> text = "Keep it flat.") {
  return Content::ViewState::BodyState(
      std::move(text), ListState(std::nullopt, ListState::Unordered{{"Good light"}}), std::nullopt,
      std::nullopt, std::nullopt, std::nullopt);
}

PralixButtonState contentButton(bool primary, std::string title,
                                std::vector<std::string>* taps = nullptr) {
  // The title is copied into both the button and the closure. Moving it into one of them could
  // leave the other empty, as the order in which arguments are evaluated is not fixed.
  return PralixButtonState(primary, title, false, std::nullopt, true, [taps, title] {
    // Without a recorder a tap does nothing, so tests that never look at taps can leave the
    // pointer out.
    if (taps) taps->push_back(title);
  });
}

// A screen with one button and nothing at the top.
Content::ViewState contentState(std::string title = "Scan your document") {
  // The optional parts start out absent. Tests set them by name on the returned state, for example
  // secondaryButton, media or bannerState.
  return Content::ViewState(std::move(title), std::nullopt, bodyState(),
                            contentButton(true, "Continue"), std::nullopt, std::nullopt, nullptr,
                            std::nullopt, std::nullopt);
}

Banner::ViewState glareNote() {
  // The identifier matters to the reading-order test: it prefers identifiers to labels, so this
  // banner shows up there as "glare" and not as its message.
  return Banner::ViewState{.title = std::nullopt,
                           .message = "Glare on the photo",
                           .style = Banner::Style::warning,
                           .iconAccessibilityLabel = std::nullopt,
                           .accessibilityIdentifier = "glare"};
}

bool isInside(const ui::Node& node, const ui::Node& ancestor) {
  // The climb starts at the parent, so a node does not count as inside itself. Nodes are compared
  // by address, and the loop ends at the root, which has no parent.
  for (const ui::Node* up = node.parent(); up; up = up->parent())
    if (up == &ancestor) return true;
  return false;
}

// The sort priority the nearest modifier above the node gives it and what
// lies below it; none when no modifier sets one.
std::optional<double> sortPriorityOf(const ui::Node& node) {
  // Starts at the node itself, then climbs. A modifier that sets other accessibility properties
  // but no priority is passed over, so the nearest one with a value wins.
  for (const ui::Node* up = &node; up; up = up->parent()) {
    // The cast gives null for nodes that are not accessibility modifiers, and the climb goes on
    // past them.
    const auto* accessibility = dynamic_cast<const ui::AccessibilityModifier*>(&up->impl());
    if (accessibility && accessibility->properties().sortPriority)
      return accessibility->properties().sortPriority;
  }
  return std::nullopt;
}

TEST(Content, SetsTheSecondaryButtonBeforeThePrimaryOne) {
  std::vector<std::string> taps;
  auto state = contentState();
  // Both trees below record into this one vector: "Continue" comes from the first and "Back" from
  // the second, which is why the last check expects the two in that order.
  state.primaryButton = contentButton(true, "Continue", &taps);
  {
    TestTree tree{Content(state)};
    ui::Inspector inspector(tree.tree);
    EXPECT_EQ(inspector.find("secondary-button"), nullptr);
    ASSERT_TRUE(inspector.find("primary-button"));
    inspector.tap(*inspector.find("primary-button"));
    EXPECT_EQ(taps, std::vector<std::string>{"Continue"});
  }
  state.secondaryButton = contentButton(false, "Back", &taps);
  TestTree tree{Content(state)};
  ui::Inspector inspector(tree.tree);
  auto* secondary = inspector.find("secondary-button");
  auto* primary = inspector.find("primary-button");
  ASSERT_TRUE(secondary && primary);
  // Frames grow downwards, so the smaller y is the higher button.
  EXPECT_LT(secondary->frame().y, primary->frame().y) << "the secondary first in the column";
  inspector.tap(*secondary);
  EXPECT_EQ(taps, (std::vector<std::string>{"Continue", "Back"}));
  EXPECT_EQ(inspector.findFirst("Footer"), nullptr) << "never a footer";
}

struct TopCase {
  std::string name;
  bool media;
  bool icon;
};

class ContentTop : public ::testing::TestWithParam<TopCase> {};

// Media wins over the icon: with both set only the media container is in the tree, with one set
// that one shows, and with neither the title moves up to the top.
TEST_P(ContentTop, ShowsTheMediaOverTheIconTwentyFourPointsAboveTheTitle) {
  const auto& c = GetParam();
  auto state = contentState();
  if (c.media)
    state.media = MediaContainer::MediaType::bodyImage(bandedTestPicture(200, 100), "Front side");
  if (c.icon) state.icon = titleIcon("Document");
  TestTree tree{Content(state)};
  ui::Inspector inspector(tree.tree);

  auto* media = inspector.findFirst("MediaContainer");
  auto* tile = inspector.findFirst("PralixIcon");
  EXPECT_EQ(media != nullptr, c.media);
  // The tile is expected only when there is an icon and no media, so the row with both expects
  // none.
  EXPECT_EQ(tile != nullptr, c.icon && !c.media);

  auto* scroll = inspector.findFirst("ScrollView");
  auto* title = inspector.find("title");
  ASSERT_TRUE(scroll && title);
  ASSERT_TRUE(isInside(*title, *scroll));
  // Stays null in the "Neither" row, which then takes the branch without a visual.
  const ui::Node* visual = media ? media : tile;
  if (visual) {
    ASSERT_TRUE(isInside(*visual, *scroll));
    EXPECT_DOUBLE_EQ(visual->frame().y, scroll->frame().y);
    // A visual 100 points high at y 0 puts the title at 0 + 100 + 24 + 8 = 132. Both distances
    // vanish with the visual, as the other branch shows.
    EXPECT_DOUBLE_EQ(title->frame().y, visual->frame().y + visual->frame().height + 24 + 8);
  } else {
    EXPECT_DOUBLE_EQ(title->frame().y, scroll->frame().y) << "the title is the first row";
  }
}

INSTANTIATE_TEST_SUITE_P(Content, ContentTop,
                         ::testing::Values(TopCase{"MediaAndIconShowTheMedia", true, true},
                                           TopCase{"MediaAlone", true, false},
                                           TopCase{"IconAlone", false, true},
                                           TopCase{"Neither", false, false}),
                         kit::testing::RowName());

// An absent titleAccessibility falls back to the visible title, whereas an empty one replaces it.
// The rows keep the two apart.
struct SpokenCase {
  std::string name;
  std::optional<std::string> titleAccessibility;
  std::optional<PralixIcon::ViewState> icon;
  bool media;
  std::string spoken;
};

class ContentSpokenHeader : public ::testing::TestWithParam<SpokenCase> {};

TEST_P(ContentSpokenHeader, SpeaksTheIconsLabelBeforeTheTitle) {
  const auto& c = GetParam();
  // The visible title is the same in all rows, so a "T" in the spoken text can only be the
  // fallback. With icon label "L" and spoken title "A" the result is "L, A", without a "T".
  auto state = contentState("T");
  state.titleAccessibility = c.titleAccessibility;
  state.icon = c.icon;
  if (c.media)
    state.media = MediaContainer::MediaType::bodyImage(bandedTestPicture(200, 100), "Front side");
  TestTree tree{Content(state)};
  ui::Inspector inspector(tree.tree);
  // Asks for the accessibility element, not the node: the label checked is what a screen reader
  // would get.
  const auto title = inspector.element("title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->label, c.spoken);
}

INSTANTIATE_TEST_SUITE_P(
    Content, ContentSpokenHeader,
    ::testing::Values(SpokenCase{"IconLabelThenTitle", std::nullopt, titleIcon("L"), false, "L, T"},
                      SpokenCase{"SpokenTitleWithoutIcon", "A", std::nullopt, false, "A"},
                      SpokenCase{"IconLabelThenSpokenTitle", "A", titleIcon("L"), false, "L, A"},
                      SpokenCase{"NeitherSpeaksTheTitle", std::nullopt, std::nullopt, false, "T"},
                      SpokenCase{"AnIconWithoutLabelAddsNothing", std::nullopt,
                                 titleIcon(std::nullopt), false, "T"},
                      SpokenCase{"AnEmptySpokenTitleStaysEmpty", "", std::nullopt, false, ""},
                      SpokenCase{"AnIconHiddenByMediaStillLeads", std::nullopt, titleIcon("L"),
                                 true, "L, T"}),
    kit::testing::RowName());

TEST(Content, ReadsTheVisualThenTheTitleThenTheBodyThenTheBannerAndButtons) {
  auto state = contentState("Check the photo");
  state.media = MediaContainer::MediaType::bodyImage(bandedTestPicture(200, 100), "Front side");
  state.bannerState = glareNote();
  TestTree tree{Content(state)};
  ui::Inspector inspector(tree.tree);
  std::vector<std::string> order;
  // An element is noted by its identifier if it has one, otherwise by its label. The media
  // therefore appears as "Front side" and the title as "title", not as "Check the photo".
  for (const auto& element : inspector.readingOrder())
    order.push_back(element.identifier.empty() ? element.label : element.identifier);
  // Guards the fixed positions read below: four content elements, the banner and the button make
  // six.
  ASSERT_GE(order.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
            (std::vector<std::string>{"Front side", "title", "Keep it flat.", "Good light"}));
  // Higher priorities are read earlier: 30 for the visual, 20 for the title, 10 for the body. The
  // banner sets none and still has to come after all three.
  EXPECT_EQ(sortPriorityOf(*inspector.findFirst("MediaContainer")), 30);
  EXPECT_EQ(sortPriorityOf(*inspector.find("title")), 20);
  EXPECT_EQ(sortPriorityOf(*inspector.findFirst("PralixBody")), 10);
  EXPECT_EQ(sortPriorityOf(*inspector.findFirst("Banner")), std::nullopt);
  EXPECT_EQ(order[4], "glare");
  EXPECT_EQ(order.back(), "primary-button");
}

TEST(Content, KeepsTheBannerOutsideTheScrollingAreaAndUnannounced) {
  // The settings are shared by the whole process, so announcements left by an earlier test would
  // otherwise break the last check.
  ui::AccessibilitySettings::shared().reset();
  auto state = contentState();
  {
    TestTree tree{Content(state)};
    ui::Inspector inspector(tree.tree);
    EXPECT_EQ(inspector.findFirst("Banner"), nullptr);
  }
  state.bannerState = glareNote();
  TestTree tree{Content(state)};
  ui::Inspector inspector(tree.tree);
  auto* banner = inspector.findFirst("Banner");
  ASSERT_TRUE(banner);
  EXPECT_FALSE(isInside(*banner, *inspector.findFirst("ScrollView")));
  const auto dock = inspector.findFirst("PralixButtonDock")->frame();
  // At least 16 points must stay free between banner and buttons. A banner at y 500 that is 60
  // high needs the dock at 576 or lower.
  EXPECT_LE(banner->frame().y + banner->frame().height + 16, dock.y);
  EXPECT_TRUE(ui::AccessibilitySettings::shared().announcements().empty());
}

TEST(Content, DrawsNeitherTheBodysIconNorItsDisclaimer) {
  auto state = contentState();
  // The screen's own icon stays unset, so a PralixIcon found in the tree could only have come from
  // the body.
  state.body.icon = titleIcon("Body icon");
  state.body.disclaimer = "Disclaimer text";
  TestTree tree{Content(state)};
  ui::Inspector inspector(tree.tree);
  EXPECT_EQ(inspector.findFirst("PralixIcon"), nullptr);
  for (auto* text : inspector.findAll("Text")) EXPECT_NE(ui::textContent(*text), "Disclaimer text");
  // The title at y 0 also shows that no room is kept for the icon that is not drawn.
  EXPECT_EQ(inspector.find("title")->frame().y, 0);
}

TEST(Content, PutsSixteenMorePointsAboveABodyWithoutText) {
  // Builds a fresh tree for the given text and returns the gap from the title's bottom edge to the
  // list's top edge, which does not depend on how high the title is.
  const auto listTop = [](std::optional<std::string> text) {
    auto state = contentState();
    state.body = bodyState(std::move(text));
    TestTree tree{Content(state)};
    ui::Inspector inspector(tree.tree);
    const auto title = inspector.find("title")->frame();
    return inspector.findFirst("List")->frame().y - (title.y + title.height);
  };
  EXPECT_DOUBLE_EQ(listTop(std::nullopt), 8 + 16);
  EXPECT_DOUBLE_EQ(listTop(""), 8) << "an empty text takes no room but no padding either";
}

// Answers "<key>!" for every key.
struct KeyEchoTexts : lingoset::ModuleTranslationsProtocol {
  // The added mark proves that a label went through this object, since neither a bare key nor a
  // built-in text would end that way.
  std::string getTranslation(const std::string& key) const override { return key + "!"; }
};

TEST(Content, GivesThePlayerTextsToTheTopMediaOnly) {
  // Nothing listens on the discard port: the clip never loads.
  const auto url = platform::URL::fromString("http://127.0.0.1:9/clip.mp4");
  ASSERT_TRUE(url);
  const MediaContainer::VideoConfiguration video(*url, true, "A short clip", true);
  auto state = contentState();
  state.media = MediaContainer::MediaType::video(video);
  state.videoPlayerTranslations =
      lingoset::CommonTranslations::create(std::make_shared<KeyEchoTexts>())->video_player();
  // The body gets the same video as the top, so only its place on the screen can make the two
  // behave differently.
  state.body.media = MediaContainer::MediaType::video(video);
  TestTree tree{Content(state)};
  ui::Inspector inspector(tree.tree);
  // Both containers must be in the tree, or the single control found below could simply mean that
  // the second card was never made.
  ASSERT_EQ(inspector.findAll("MediaContainer").size(), 2u);
  std::vector<std::string> controls;
  for (const auto& element : inspector.readingOrder()) {
    // Leaves out the screen's own button, so what remains are the controls of the media.
    if (element.traits.contains(ui::AccessibilityTraits::isButton()) &&
        element.identifier != "primary-button")
      controls.push_back(element.label);
  }
  // The video plays at first: the control offers to pause. The body's card
  // is never read out.
  EXPECT_EQ(controls, std::vector<std::string>{"common.video_player.button_pause_accessibility!"});
}

TEST(Content, KeepsItsFirstStateUntilItsIdentityChanges) {
  // The helper receives a factory and makes the views itself; they differ in nothing but their
  // title.
  expectFirstTitleKeptPerIdentity(
      [](const std::string& title) { return ui::View(Content(contentState(title))); });
}

}  // namespace
}  // namespace core
