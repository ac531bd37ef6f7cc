// The banner: glyph and colours by tone, the spoken text and its
// announcement, and a text column as tall as its text up to a fifth of the
// screen, scrolling beyond.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/banner.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/banner_tokens.h"
#include "platform/device/screen.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/containers.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/image.h"
#include "platform/ui/inspector.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
namespace controllers = platform::ui::controllers;
using ui::testing::TestTree;

// Builds banners in a test tree and reads back the laid-out nodes, the spoken element and the
// recorded announcements. One group of rows checks the tones against the design tokens, one the
// composition of the spoken label, and one the height for different text lengths and screens. The
// accessibility settings and the main screen are shared by the whole process, so the fixture
// resets or restores them around each test. The height tests need no more than a message, which
// this helper wraps without a title or an icon label.
Banner::ViewState bannerMessage(std::string text, Banner::Style style = Banner::Style::info) {
  return {std::nullopt, std::move(text), style, std::nullopt, "banner"};
}

class BannerTest : public ::testing::Test {
 protected:
  // Drops the announcements left by earlier tests, since the spoken tests compare the whole list,
  // and notes the main screen's size and scale for TearDown.
  void SetUp() override {
    ui::AccessibilitySettings::shared().reset();
    screenBefore_ = platform::Screen::main()->bounds();
    scaleBefore_ = platform::Screen::main()->scale();
  }
  // The height rows resize the main screen; without this, later tests in the same process would be
  // laid out against the last row's screen.
  void TearDown() override {
    ui::AccessibilitySettings::shared().reset();
    platform::Screen::main()->setBounds(screenBefore_, scaleBefore_);
  }

 private:
  platform::Screen::Size screenBefore_;
  // Kept beside the size because setBounds takes both: putting back the size alone is not
  // possible.
  double scaleBefore_ = 1;
};

struct BannerToneRow {
  std::string name;
  Banner::Style style;
  std::string symbol;
  // Pointers to const member functions, so a row can name its tokens without having a BannerTokens
  // object. The test applies them with .* to the tokens of the default theme.
  platform::Color (tokenry::BannerTokens::*background)() const;
  platform::Color (tokenry::BannerTokens::*glyph)() const;
  platform::Color (tokenry::BannerTokens::*text)() const;
};

// Deriving from BannerTest makes its reset and restore run for each row as well.
class BannerToneTest : public BannerTest, public ::testing::WithParamInterface<BannerToneRow> {};

TEST_P(BannerToneTest, ShowsItsGlyphAndColours) {
  const BannerToneRow& row = GetParam();
  TestTree tree(Banner({"Title", "Message", row.style, std::nullopt, "banner"}, false));
  // The tree is given no theme of its own, so the banner is expected to use the environment key's
  // default, which is read here for the comparison.
  const auto tokens = TokensThemeKey::defaultValue().banner();

  ui::Node* glyph = ui::testing::findFirst(tree.root(), "Image");
  ASSERT_NE(glyph, nullptr);
  // A cast to a reference throws std::bad_cast when the node is no image view, so the row fails
  // instead of reading something else.
  EXPECT_EQ(dynamic_cast<const ui::ImageViewImpl&>(glyph->impl()).image().name(), row.symbol);
  EXPECT_EQ(glyph->environment().get<ui::ForegroundColorKey>(), (tokens.*row.glyph)());
  const auto texts = ui::testing::findAll(tree.root(), "Text");
  // The row's banner has a title and a message, hence two texts, and both must have the one text
  // colour.
  ASSERT_EQ(texts.size(), 2u);
  for (const ui::Node* text : texts)
    EXPECT_EQ(text->environment().get<ui::ForegroundColorKey>(), (tokens.*row.text)());
  // The panel's colour lies behind the whole banner.
  const ui::Rect bannerFrame = ui::testing::findFirst(tree.root(), "Banner")->frame();
  const auto colors = ui::testing::findAll(tree.root(), "Color");
  // The tree may hold other colour views, so the panel is recognised by a frame equal to the
  // banner's.
  const auto panel = std::find_if(colors.begin(), colors.end(), [&](const ui::Node* color) {
    return color->frame() == bannerFrame;
  });
  // The iterator is dereferenced next, so a missing panel has to end the test here.
  ASSERT_NE(panel, colors.end());
  EXPECT_EQ((*panel)->presentationColor(), (tokens.*row.background)());
}

// info, neutral and warning share one symbol and are told apart by their colours; error alone has
// the triangle, and its tokens are the ones named Negative.
std::vector<BannerToneRow> bannerToneRows() {
  using T = tokenry::BannerTokens;
  return {
      {"info", Banner::Style::info, "info.circle", &T::bannerBackgroundColorPrimaryInfo,
       &T::bannerIconContentColorPrimaryInfo, &T::bannerContentColorPrimaryInfo},
      {"neutral", Banner::Style::neutral, "info.circle", &T::bannerBackgroundColorPrimaryNeutral,
       &T::bannerIconContentColorPrimaryNeutral, &T::bannerContentColorPrimaryNeutral},
      {"warning", Banner::Style::warning, "info.circle", &T::bannerBackgroundColorPrimaryWarning,
       &T::bannerIconContentColorPrimaryWarning, &T::bannerContentColorPrimaryWarning},
      {"error", Banner::Style::error, "exclamationmark.triangle",
       &T::bannerBackgroundColorPrimaryNegative, &T::bannerIconContentColorPrimaryNegative,
       &T::bannerContentColorPrimaryNegative},
  };
}

INSTANTIATE_TEST_SUITE_P(Styles, BannerToneTest, ::testing::ValuesIn(bannerToneRows()),
                         kit::testing::RowName());

struct BannerSpokenRow {
  std::string name;
  std::optional<std::string> title;
  std::optional<std::string> iconLabel;
  bool shouldAnnounce;
  // The icon label is followed by a space and the title by a full stop and a space: "Warning",
  // "Too dark" and the message become "Warning Too dark. Check the light." A part that is missing
  // or empty leaves no separator behind.
  std::string spoken;
  // Counts the Text nodes on screen, which need not match what is spoken: an empty title counts
  // here but adds nothing to the label.
  std::size_t textLines;
};

class BannerSpokenTest : public BannerTest,
                         public ::testing::WithParamInterface<BannerSpokenRow> {};

TEST_P(BannerSpokenTest, IsOneStaticTextElementWithItsComposedLabel) {
  const BannerSpokenRow& row = GetParam();
  // Held by pointer so that a second tree can take its place further down, which makes the banner
  // appear again.
  auto tree = std::make_unique<TestTree>(
      Banner({row.title, "Check the light.", Banner::Style::warning, row.iconLabel, "notice"},
             row.shouldAnnounce));
  ui::Inspector inspector(tree->tree);
  const auto element = inspector.element("notice");
  ASSERT_TRUE(element);
  EXPECT_EQ(element->label, row.spoken);
  EXPECT_TRUE(element->traits.contains(ui::AccessibilityTraits::isStaticText()));
  // The glyph and the texts are not read on their own.
  EXPECT_EQ(inspector.readingOrder().size(), 1u);
  // An empty title still takes its (empty) line on screen.
  EXPECT_EQ(ui::testing::findAll(tree->root(), "Text").size(), row.textLines);

  // A row that does not announce expects an empty list, and twice its size is still 0, so the
  // check after the second appearance holds for silent rows too.
  const std::vector<std::string> announced =
      row.shouldAnnounce ? std::vector<std::string>{row.spoken} : std::vector<std::string>{};
  EXPECT_EQ(ui::AccessibilitySettings::shared().announcements(), announced);
  // Each appearance announces again.
  tree = std::make_unique<TestTree>(
      Banner({row.title, "Check the light.", Banner::Style::warning, row.iconLabel, "notice"},
             row.shouldAnnounce));
  EXPECT_EQ(ui::AccessibilitySettings::shared().announcements().size(), 2 * announced.size());
}

// The last row puts a format specifier, markup and a text direction character into the title, to
// check that it is neither formatted nor parsed on its way to the label.
INSTANTIATE_TEST_SUITE_P(
    Texts, BannerSpokenTest,
    ::testing::Values(BannerSpokenRow{"message alone", std::nullopt, std::nullopt, false,
                                      "Check the light.", 1},
                      BannerSpokenRow{"all three", "Too dark", "Warning", true,
                                      "Warning Too dark. Check the light.", 2},
                      BannerSpokenRow{"title without icon label", "Too dark", std::nullopt, true,
                                      "Too dark. Check the light.", 2},
                      BannerSpokenRow{"empty title is not spoken", "", "Warning", true,
                                      "Warning Check the light.", 2},
                      BannerSpokenRow{"empty icon label is not spoken", "Too dark", "", false,
                                      "Too dark. Check the light.", 2},
                      BannerSpokenRow{"verbatim texts", "%@ <b>\u202Eabc", std::nullopt, true,
                                      "%@ <b>\u202Eabc. Check the light.", 2}),
    kit::testing::RowName());

struct BannerHeightRow {
  std::string name;
  int words;
  double screenHeight;
};

class BannerHeightTest : public BannerTest,
                         public ::testing::WithParamInterface<BannerHeightRow> {};

TEST_P(BannerHeightTest, TheTextColumnIsAsTallAsItsTextUpToAFifthOfTheScreen) {
  const BannerHeightRow& row = GetParam();
  // Set before the banner is built, because the limit depends on the screen's height: 844 allows
  // 168.8 points and 120 allows 24.
  platform::Screen::main()->setBounds({390, row.screenHeight}, 3);
  std::string text = "Hold";
  // Starts at 1 because "Hold" is already the first word; a row of one word adds nothing.
  for (int i = 1; i < row.words; ++i) text += " still";
  TestTree tree(Banner(bannerMessage(text), false));

  ui::Node* scroll = ui::testing::findFirst(tree.root(), "ScrollView");
  ui::Node* column = ui::testing::findFirst(*scroll, "VStack");
  ASSERT_NE(column, nullptr);
  // The column inside the scroll view keeps the full height of its text even when the scroll view
  // is cut short, so the test needs no font measurements of its own.
  const double measured = column->frame().height;
  const double limit = 0.2 * row.screenHeight;
  // With a height of 0 the comparisons below would hold for a banner that shows no text, so that
  // case is ruled out first.
  ASSERT_GT(measured, 0);
  EXPECT_DOUBLE_EQ(scroll->frame().height, std::min(limit, measured));
  // Taller text scrolls inside the limit; shorter text leaves no empty space.
  EXPECT_EQ(ui::ScrollViewImpl::maximumOffset(*scroll).y > 0, measured > limit);
  // The panel adds its padding of 12 around the column (or the glyph beside
  // it, when that is taller).
  ui::Node* banner = ui::testing::findFirst(tree.root(), "Banner");
  const double glyph = ui::testing::findFirst(tree.root(), "Image")->frame().height;
  // The padding counts twice, above and below, hence 24: a scroll view at the limit of 168.8 makes
  // a banner of 192.8 points, unless the glyph is taller.
  EXPECT_DOUBLE_EQ(banner->frame().height, std::max(glyph, scroll->frame().height) + 24);
  // A view sized by its own measured content could go on asking for another layout; this checks
  // that the updates came to rest.
  EXPECT_FALSE(tree.tree->hitRoundLimit());
}

INSTANTIATE_TEST_SUITE_P(Messages, BannerHeightTest,
                         ::testing::Values(BannerHeightRow{"one line", 1, 844},
                                           BannerHeightRow{"a few lines", 30, 844},
                                           BannerHeightRow{"taller than a fifth", 400, 844},
                                           BannerHeightRow{"taller than the screen", 3000, 844},
                                           BannerHeightRow{"a short screen", 30, 120}),
                         kit::testing::RowName());

// The screens differ in height so that the result tells which one was used: a fifth of the active
// scene's 500 points is 100, a fifth of the background scene's 2000 is 400. The background scene
// is connected first, so simply taking the first scene would give the wrong height.
TEST_F(BannerTest, TheLimitIsTheActiveWindowScenesScreen) {
  std::string text = "Hold";
  for (int i = 1; i < 400; ++i) text += " still";
  auto& application = controllers::Application::shared();
  auto background = std::make_shared<controllers::WindowScene>(
      std::make_shared<platform::Screen>(platform::Screen::Size{390, 2000}, 2));
  background->setActivationState(controllers::SceneActivationState::background);
  auto active = std::make_shared<controllers::WindowScene>(
      std::make_shared<platform::Screen>(platform::Screen::Size{390, 500}, 2));
  active->setActivationState(controllers::SceneActivationState::foregroundActive);
  application.connect(background);
  application.connect(active);
  TestTree tree(Banner(bannerMessage(text), false));
  // The height is read now but compared after both scenes are disconnected, so a wrong value does
  // not leave them in the shared application for later tests.
  const double height = ui::testing::findFirst(tree.root(), "ScrollView")->frame().height;
  application.disconnect(active);
  application.disconnect(background);
  EXPECT_DOUBLE_EQ(height, 100);
}

}  // namespace
}  // namespace core
