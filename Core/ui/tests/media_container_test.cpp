// The media card and its animation pieces without the web engine: the
// animation description's backdrop values, the player page's request, the
// round play/pause control, the card's cases and the delayed control on the
// virtual clock. (The player page in the engine: tests/engine.)

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/animation_media_container.h"
#include "Core/ui/components/media_container.h"
#include "Core/ui/components/play_pause_button.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/button_tokens.h"
#include "design-tokens/dark.h"
#include "design-tokens/light.h"
#include "design-tokens/tokens_theme.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/image.h"
#include "platform/ui/inspector.h"
#include "platform/ui/shape.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/tree_painter.h"
#include "tests/support/main_queue_drain.h"
#include "tests/support/row_name.h"
#include "tests/support/snapshot.h"

namespace core {
namespace {

namespace ui = platform::ui;
using std::chrono::milliseconds;
using std::chrono::seconds;
using ui::testing::TestTree;

// Answers "<key>!" for every key.
struct MarkedTexts : lingoset::ModuleTranslationsProtocol {
  // The added mark shows that a label went through the lookup; a plain key or a built-in word
  // would lack it.
  std::string getTranslation(const std::string& key) const override { return key + "!"; }
};

std::shared_ptr<const lingoset::CommonTranslations::VideoPlayer> markedVideoPlayerTexts() {
  // Made on the first call and kept for the whole run, so the cards of different tests share one
  // set of texts.
  static const auto texts = lingoset::CommonTranslations::create(std::make_shared<MarkedTexts>());
  return texts->video_player();
}

// The visibility comes first because the callers differ mostly in that; the rest has defaults that
// suit tests which look at something else.
Animation animation(PlayPauseButtonVisibility visibility,
                    std::optional<std::string> description = std::nullopt,
                    std::string path = "welcome.json",
                    portica::ThemeMode mode = portica::ThemeMode::dark,
                    Background background = Background::transparent) {
  // The constructor takes the visibility fourth, after the path, mode and background, so the order
  // here differs from the helper's own.
  return Animation(std::move(path), mode, background, visibility, std::move(description));
}

// A solid image of that size in points.
ui::Image solidImage(int width, int height, platform::Color color) {
  std::vector<std::uint8_t> bytes;
  // The cast comes before the multiplication, so the whole product is worked out in std::size_t
  // and not in int.
  bytes.reserve(static_cast<std::size_t>(width) * height * 4);
  for (int i = 0; i < width * height; ++i) {
    // The bytes go in as blue, green, red and alpha, the order that bgra() reads. The cast cuts
    // off fractions, which is exact for the callers' black and red, whose channels are 0 or 1.
    bytes.push_back(static_cast<std::uint8_t>(color.blue * 255));
    bytes.push_back(static_cast<std::uint8_t>(color.green * 255));
    bytes.push_back(static_cast<std::uint8_t>(color.red * 255));
    // The alpha byte is fixed at 255 and does not follow the colour's own alpha.
    bytes.push_back(255);
  }
  return *ui::Image::bgra(width, height, static_cast<std::size_t>(width) * 4, bytes);
}

ui::Pixel pixelOf(const platform::Color& color) {
  const auto channel = [](double value) { return static_cast<std::uint8_t>(value * 255 + 0.5); };
  return {channel(color.red), channel(color.green), channel(color.blue), channel(color.alpha)};
}

// --- The animation description ---

TEST(AnimationBackgroundTest, RawValuesMatchExactly) {
  // The match is exact: a capital letter, a leading space or an empty text gives no value, and
  // nothing falls back to a default.
  struct Row {
    std::string text;
    std::optional<Background> expected;
  };
  for (const Row& row : std::vector<Row>{{"transparent", Background::transparent},
                                         {"opaque", Background::opaque},
                                         {"Opaque", std::nullopt},
                                         {"TRANSPARENT", std::nullopt},
                                         {" opaque", std::nullopt},
                                         {"", std::nullopt}}) {
    EXPECT_EQ(platform::fromRawValue<Background>(row.text), row.expected) << row.text;
  }
  // The way back, so that a value written out is one that can be read again.
  EXPECT_EQ(platform::rawValue(Background::transparent), "transparent");
  EXPECT_EQ(platform::rawValue(Background::opaque), "opaque");
}

// An animation with the query it should produce, already percent-encoded, without the question
// mark.
struct RequestRow {
  std::string name;
  Animation animation;
  std::string query;
};

class AnimationPlayerRequestTest : public ::testing::TestWithParam<RequestRow> {};

// Every character of the path stays inside the "path" value: the page's
// address and its other items cannot change.
TEST_P(AnimationPlayerRequestTest, AsksThePlayerPageWithTheFourItemsInOrder) {
  const RequestRow& row = GetParam();
  // The host is used twice: as the start of the page's own address and, encoded, inside the value
  // of "path".
  const auto request = animationPlayerRequest(row.animation, "http://127.0.0.1:8080");
  ASSERT_TRUE(request);
  // Comparing the whole address fixes the order of the items as well as their values.
  EXPECT_EQ(request->url.absoluteString(),
            "http://127.0.0.1:8080/lottie/1.0.0/index.html?" + row.query);
  // Parsed on its own, the page's path must stay the same even where the animation's path holds a
  // question mark, a hash or a slash.
  EXPECT_EQ(request->url.path(), "/lottie/1.0.0/index.html");
  EXPECT_EQ(request->timeoutInterval, seconds(60));
  EXPECT_EQ(request->cachePolicy, platform::URLRequestCachePolicy::useProtocolCachePolicy);
}

// The value of "path" is itself a full address, so its colons and slashes are encoded too: ":"
// becomes %3A and "/" becomes %2F.
const std::string kEncodedPathPrefix = "path=http%3A%2F%2F127.0.0.1%3A8080%2Flottie%2F";

// In "a.json&theme=light#top?x=1" the &, =, # and ? become %26, %3D, %23 and %3F, so the text
// stays one value and the real theme item after it still says dark. Other characters are encoded
// byte by byte from UTF-8: the bytes C3 BC become %C3%BC. A space becomes %20, not a plus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationPlayerRequestTest,
    ::testing::Values(
        RequestRow{
            "DarkAndTransparent",
            animation(PlayPauseButtonVisibility::immediate(), std::nullopt, "welcome.json",
                      portica::ThemeMode::dark, Background::transparent),
            kEncodedPathPrefix + "welcome.json&theme=dark&background=transparent&controls=false"},
        RequestRow{
            "LightAndOpaque",
            animation(PlayPauseButtonVisibility::immediate(), std::nullopt, "welcome.json",
                      portica::ThemeMode::light, Background::opaque),
            kEncodedPathPrefix + "welcome.json&theme=light&background=opaque&controls=false"},
        RequestRow{
            "APathWithASpace",
            animation(PlayPauseButtonVisibility::immediate(), std::nullopt, "id card.json"),
            kEncodedPathPrefix + "id%20card.json&theme=dark&background=transparent&controls=false"},
        RequestRow{"APathThatTriesToAddItemsAndAFragment",
                   animation(PlayPauseButtonVisibility::immediate(), std::nullopt,
                             "a.json&theme=light#top?x=1"),
                   kEncodedPathPrefix + "a.json%26theme%3Dlight%23top%3Fx%3D1&theme=dark&"
                                        "background=transparent&controls=false"},
        RequestRow{"ANonASCIIPath",
                   animation(PlayPauseButtonVisibility::immediate(), std::nullopt,
                             "f\xC3\xBChrerschein/\xE8\xBA\xAB.json"),
                   kEncodedPathPrefix + "f%C3%BChrerschein%2F%E8%BA%AB.json&theme=dark&"
                                        "background=transparent&controls=false"}),
    kit::testing::RowName());

TEST(AnimationPlayerRequestTest, AnAssetHostThatMakesNoURLGivesNoRequest) {
  // In turn: nothing at all, a text with spaces, an address without a scheme, and a scheme without
  // a host. Each gives an empty result and not a request that would fail later.
  for (const std::string host : {"", "not a url", "127.0.0.1:8080", "http://"}) {
    EXPECT_FALSE(animationPlayerRequest(animation(PlayPauseButtonVisibility::immediate()), host))
        << host;
  }
}

// --- The play/pause control ---

struct ControlRow {
  // One state of the control before the tap, with the icon and the label that go with it.
  std::string name;
  // The value before the tap; the test expects the opposite after it.
  bool paused;
  // Without a value the control falls back to its own "Play", and likewise to "Pause" for the
  // label below.
  std::optional<std::string> playLabel;
  std::optional<std::string> pauseLabel;
  std::string icon;
  std::string spoken;
};

class PlayPauseButtonTest : public ::testing::TestWithParam<ControlRow> {};

TEST_P(PlayPauseButtonTest, ShowsAndSpeaksWhatATapWillDo) {
  const ControlRow& row = GetParam();
  // The flag is held by a shared pointer that both closures copy, so the view and the test look at
  // one value however often the binding is copied.
  auto paused = std::make_shared<bool>(row.paused);
  ui::Binding<bool> binding([paused] { return *paused; },
                            [paused](bool value) { *paused = value; });
  TestTree tree(ui::View(PlayPauseButton(binding, row.playLabel, row.pauseLabel))
                    .frame({.maxWidth = INFINITY,
                            .maxHeight = INFINITY,
                            .alignment = ui::Alignment::bottomTrailing()}));
  ui::Inspector inspector(tree.tree);

  ui::Node* icon = inspector.findFirst("Image");
  ASSERT_NE(icon, nullptr);
  // The cast to a reference throws if the node found is not an image.
  const auto& image = dynamic_cast<const ui::ImageViewImpl&>(icon->impl()).image();
  EXPECT_EQ(image.name(), row.icon);
  // A template image is painted in the foreground colour and not in its own colours, which is how
  // the theme's content colour reaches the glyph.
  EXPECT_EQ(image.mode(), ui::TemplateRenderingMode::template_);
  // The icon keeps its own size and does not stretch to fill the disc.
  EXPECT_FALSE(image.isResizable());
  const auto buttons = inspector.elementsWithTraits(ui::AccessibilityTraits::isButton());
  ASSERT_EQ(buttons.size(), 1u);
  // The label names the action and not the state: a paused animation says "Play".
  EXPECT_EQ(buttons[0].label, row.spoken);

  ui::Node* button = inspector.findFirst("Button");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(inspector.tap(*button));
  // The control writes the opposite value through the binding, so the flag held by the test has
  // changed.
  EXPECT_EQ(*paused, !row.paused);
}

// Both labels are given in some rows to show that the control picks the one that fits the state.
// The last row gives just one label, since a paused control needs no other.
INSTANTIATE_TEST_SUITE_P(Cases, PlayPauseButtonTest,
                         ::testing::Values(ControlRow{"PausedWithoutLabels", true, std::nullopt,
                                                      std::nullopt, "play_icon", "Play"},
                                           ControlRow{"PlayingWithoutLabels", false, std::nullopt,
                                                      std::nullopt, "pause_icon", "Pause"},
                                           ControlRow{"PausedWithLabels", true, "Lecture",
                                                      "Arr\xC3\xAAt", "play_icon", "Lecture"},
                                           ControlRow{"PlayingWithLabels", false, "Lecture",
                                                      "Arr\xC3\xAAt", "pause_icon", "Arr\xC3\xAAt"},
                                           // Spoken as given, never looked up as a key.
                                           ControlRow{"ALabelThatLooksLikeAKey", true,
                                                      "common.play", std::nullopt, "play_icon",
                                                      "common.play"}),
                         kit::testing::RowName());

TEST(PlayPauseButtonLayoutTest, IsA48PointDisc12PointsInFromTheTrailingAndBottomEdges) {
  // A constant binding is enough here, as nothing is tapped; false means playing, so the glyph is
  // the pause icon.
  TestTree tree(
      ui::View(PlayPauseButton(ui::Binding<bool>::constant(false), std::nullopt, std::nullopt))
          .frame({.maxWidth = INFINITY,
                  .maxHeight = INFINITY,
                  .alignment = ui::Alignment::bottomTrailing()}));
  const auto tokens = TokensThemeKey::defaultValue().button();
  ui::Node* disc = ui::testing::findFirst(tree.root(), "Circle");
  ASSERT_NE(disc, nullptr);
  // In the tree's 390 x 844 points this puts the disc's corner at (330, 784).
  EXPECT_EQ(disc->frame(), (ui::Rect{390 - 12 - 48, 844 - 12 - 48, 48, 48}));
  EXPECT_EQ(dynamic_cast<const ui::ShapeViewImpl&>(disc->impl()).color(),
            tokens.buttonBackgroundColorPrimaryDefault());
  ui::Node* icon = ui::testing::findFirst(tree.root(), "Image");
  ASSERT_NE(icon, nullptr);
  // The icon is centred on the disc in both directions, whatever its own size.
  EXPECT_EQ(icon->frame().midX(), disc->frame().midX());
  EXPECT_EQ(icon->frame().midY(), disc->frame().midY());
  // The colour is handed down through the environment, and the template icon takes it from there.
  EXPECT_EQ(icon->environment().get<ui::ForegroundColorKey>(),
            tokens.buttonContentColorPrimaryDefault());

  // The glyph is painted in the content colour on the disc.
  ui::Painter painter(390, 844);
  // Painted as well, because the checks above show which colours were set but not that they reach
  // the pixels.
  ui::paintTree(tree.root(), painter);
  // Six points in from the disc's left edge at half its height. The tolerance of 2 leaves room for
  // rounding.
  EXPECT_TRUE(kit::testing::pixelNear(painter.pixel(static_cast<int>(disc->frame().minX() + 6),
                                                    static_cast<int>(disc->frame().midY())),
                                      pixelOf(tokens.buttonBackgroundColorPrimaryDefault()), 2));
  // Eight points in from the icon's left edge, on the glyph itself and not on the disc around it.
  EXPECT_TRUE(kit::testing::pixelNear(painter.pixel(static_cast<int>(icon->frame().minX() + 8),
                                                    static_cast<int>(icon->frame().midY())),
                                      pixelOf(tokens.buttonContentColorPrimaryDefault()), 2));
}

// --- The card ---

// A card in a tree of its own, under a theme.
struct Card {
  // The theme is put into the environment around the container; without one the card gets a
  // default-made theme.
  explicit Card(MediaContainer container, tokenry::TokensTheme theme = tokenry::TokensTheme())
      : tree(ui::View(std::move(container)).environment<TokensThemeKey>(std::move(theme))),
        inspector(tree.tree) {}
  // Null while the control is not in the tree, which is how the delay tests tell hidden from
  // shown.
  ui::Node* control() const { return ui::testing::findFirst(tree.root(), "PlayPauseButton"); }

  // Must stay declared before the inspector: members are initialised in this order, and the
  // inspector is made from the tree.
  TestTree tree;
  ui::Inspector inspector;
};

// Overrides both surface colours with red, in light and in dark, so a card that followed the
// overrides would show red whichever mode or token it read.
portica::Theme themeWithOverriddenSurfaces(portica::ThemeMode mode) {
  portica::Theme theme;
  theme.mode = mode;
  const std::map<portica::ColorTokens, std::string> red{
      {portica::ColorTokens::backgroundColorSurfaceSecondaryDefault, "#FF0000"},
      {portica::ColorTokens::backgroundColorSurfacePrimaryDefault, "#FF0000"}};
  theme.lightColors = red;
  theme.darkColors = red;
  return theme;
}

TEST(MediaContainerTest, TheCardTakesTheModesSecondarySurfaceWhateverTheOverrides) {
  for (const auto mode : {portica::ThemeMode::light, portica::ThemeMode::dark}) {
    // The expected colour comes straight from the fixed light or dark tokens and not through the
    // theme, whose own values are red here.
    const platform::Color& expected = mode == portica::ThemeMode::dark
                                          ? tokenry::Dark::backgroundColorSurfaceSecondary()
                                          : tokenry::Light::backgroundColorSurfaceSecondary();
    // The function is checked alone first; the painting below then shows that the card really uses
    // it.
    EXPECT_EQ(mediaContainerSurfaceColor(mode), expected);
    // A picture of 20 points leaves most of the card bare, so there is surface to sample beside
    // it.
    Card card(MediaContainer(MediaContainer::MediaType::headerImage(
                                 solidImage(20, 20, platform::Color::black)),
                             nullptr),
              tokenry::TokensTheme(themeWithOverriddenSurfaces(mode)));
    const ui::Rect frame = card.tree.root().frame();
    EXPECT_EQ(frame.width, 390);
    // 208 points: the height of 160 for a header image, with 24 points of padding above and below.
    // The small picture does not shrink it.
    EXPECT_EQ(frame.height, 160 + 2 * 24);
    ui::Painter painter(390, 844);
    ui::paintTree(card.tree.root(), painter);
    // Inside the corners, beside the picture.
    EXPECT_TRUE(kit::testing::pixelNear(painter.pixel(20, static_cast<int>(frame.minY() + 12)),
                                        pixelOf(expected), 1))
        << platform::rawValue(mode);
  }
}

TEST(MediaContainerTest, AHeaderImageKeepsItsSizeAndTheCardCutsWhatLeavesIt) {
  const platform::Color red(1, 0, 0, 1);
  // Larger than the card both ways: 420 against 390 in width and 300 against 208 in height, so a
  // centred picture reaches 15 points past each side and 46 past the top and bottom.
  Card card(
      MediaContainer(MediaContainer::MediaType::headerImage(solidImage(420, 300, red)), nullptr));
  ui::Node* picture = ui::testing::findFirst(card.tree.root(), "Image");
  ASSERT_NE(picture, nullptr);
  // The layout leaves the picture at full size; the cutting happens when the card is painted, so
  // it has to be checked in pixels.
  EXPECT_EQ(picture->frame().width, 420);
  EXPECT_EQ(picture->frame().height, 300);
  const ui::Rect cardFrame = card.tree.root().frame();
  EXPECT_EQ(cardFrame.width, 390);
  EXPECT_EQ(cardFrame.height, 160 + 2 * 24);
  // A header image has no label and nothing to say, so a screen reader passes over the whole card.
  EXPECT_TRUE(card.inspector.readingOrder().empty()) << "decorative";

  ui::Painter painter(390, 844);
  ui::paintTree(card.tree.root(), painter);
  const int midX = 195;
  // Two points inside the edge the picture is still seen, so it also covers the card's padding.
  EXPECT_TRUE(kit::testing::pixelNear(painter.pixel(midX, static_cast<int>(cardFrame.minY()) + 2),
                                      pixelOf(red), 1));
  EXPECT_TRUE(kit::testing::pixelNear(painter.pixel(midX, static_cast<int>(cardFrame.maxY()) - 2),
                                      pixelOf(red), 1));
  // Above and below the card the picture is cut off.
  for (const int y :
       {static_cast<int>(cardFrame.minY()) - 4, static_cast<int>(cardFrame.maxY()) + 4}) {
    // Four points outside the card an uncut picture would still be red, as it reaches 46 points
    // out. A difference above 100 means that the red is gone.
    EXPECT_GT(kit::testing::channelDifference(painter.pixel(midX, y), pixelOf(red)), 100) << y;
  }
  // The rounded corner is cut too.
  EXPECT_GT(kit::testing::channelDifference(painter.pixel(0, static_cast<int>(cardFrame.minY())),
                                            pixelOf(red)),
            100);
}

TEST(MediaContainerTest, ABodyImageFillsTheWidthAndIsReadOnceWithItsLabel) {
  Card card(
      MediaContainer(MediaContainer::MediaType::bodyImage(
                         solidImage(200, 100, platform::Color::black), "A passport's photo page"),
                     nullptr));
  ui::Node* picture = ui::testing::findFirst(card.tree.root(), "Image");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->frame().width, 390);
  // The shape is kept: 200 x 100 widened to 390 gives a height of 195.
  EXPECT_EQ(picture->frame().height, 195);
  const auto elements = card.inspector.readingOrder();
  // The label belongs to one element; the picture does not add a second one.
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].label, "A passport's photo page");
  // The element carries its label without the image trait, unlike the description of an animation.
  EXPECT_FALSE(elements[0].traits.contains(ui::AccessibilityTraits::isImage()));
}

// Builds one card with a description and one without, since the description decides whether the
// animation has an element at all.
TEST(MediaContainerTest, AnAnimationsDescriptionIsReadBeforeItsControl) {
  Card described(MediaContainer(MediaContainer::MediaType::animation(animation(
                                    PlayPauseButtonVisibility::immediate(), "A card turns over")),
                                nullptr));
  const auto elements = described.inspector.readingOrder();
  // The description comes first and the control second, so a listener hears what moves before
  // being offered to stop it.
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].label, "A card turns over");
  EXPECT_TRUE(elements[0].traits.contains(ui::AccessibilityTraits::isImage()));
  // The control says "Pause" at the start, as the animation counts as playing from the beginning.
  EXPECT_EQ(elements[1].label, "Pause");
  EXPECT_TRUE(elements[1].traits.contains(ui::AccessibilityTraits::isButton()));

  Card undescribed(MediaContainer(
      MediaContainer::MediaType::animation(animation(PlayPauseButtonVisibility::immediate())),
      nullptr));
  const auto only = undescribed.inspector.readingOrder();
  ASSERT_EQ(only.size(), 1u) << "the animation itself is hidden";
  EXPECT_EQ(only[0].label, "Pause");
}

// Unlike an image card, whose height starts from 160, this one takes its height from the player.
TEST(MediaContainerTest, TheAnimationIs200PointsHighInsideTheCardsPadding) {
  Card card(MediaContainer(
      MediaContainer::MediaType::animation(animation(PlayPauseButtonVisibility::immediate())),
      nullptr));
  ui::Node* player = ui::testing::findFirst(card.tree.root(), "PlatformView");
  ASSERT_NE(player, nullptr);
  // The padding is above and below the player and not at its sides: it has the full 390 points,
  // and the card comes to 248 in height.
  EXPECT_EQ(player->frame().width, 390);
  EXPECT_EQ(player->frame().height, 200);
  EXPECT_EQ(card.tree.root().frame().height, 200 + 2 * 24);
  // The control sits in the card's bottom trailing corner.
  ui::Node* disc = ui::testing::findFirst(card.tree.root(), "Circle");
  ASSERT_NE(disc, nullptr);
  // Measured from the card's edges and not the player's, so the disc may lie over the padding.
  EXPECT_EQ(disc->frame().maxX(), 390 - 12);
  EXPECT_EQ(disc->frame().maxY(), card.tree.root().frame().maxY() - 12);
}

// Checks both labels on one card by tapping between them, so the card's own paused state is
// covered too.
TEST(MediaContainerTest, TheControlSpeaksTheTranslationsWhenGiven) {
  Card card(MediaContainer(
      MediaContainer::MediaType::animation(animation(PlayPauseButtonVisibility::immediate())),
      markedVideoPlayerTexts()));
  auto buttons = card.inspector.elementsWithTraits(ui::AccessibilityTraits::isButton());
  ASSERT_EQ(buttons.size(), 1u);
  // The exclamation mark comes from the marked texts, so the label was looked up and is not the
  // built-in word.
  EXPECT_EQ(buttons[0].label, "common.video_player.button_pause_accessibility!");
  ASSERT_TRUE(card.inspector.tap(*card.inspector.findFirst("Button")));
  // Read again after the tap, because the list taken before holds the old label.
  buttons = card.inspector.elementsWithTraits(ui::AccessibilityTraits::isButton());
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0].label, "common.video_player.button_play_accessibility!");
}

TEST(MediaContainerTest, AVideoIsReadBeforeItsControlWhichComesOnlyOnRequest) {
  for (const bool showPlayPause : {true, false}) {
    // The address just has to be a valid URL: the test looks at the frame and the labels, not at
    // the clip.
    const MediaContainer::VideoConfiguration configuration(
        *platform::URL::fromString("http://127.0.0.1:9/clip.mp4"), showPlayPause,
        "A hand turns a card over", true);
    Card card(MediaContainer(MediaContainer::MediaType::video(configuration), nullptr));
    // At most 472 points wide, 16:9.
    ui::Node* video = ui::testing::findFirst(card.tree.root(), "PlatformView");
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->frame().width, 390);
    // 390 points at 16:9 is 219.375. The tolerance of half a point allows for a height rounded to
    // whole points.
    EXPECT_NEAR(video->frame().height, 390 * 9.0 / 16.0, 0.5);

    const auto elements = card.inspector.readingOrder();
    // The description is there in both runs; the control adds the second element.
    ASSERT_EQ(elements.size(), showPlayPause ? 2u : 1u);
    EXPECT_EQ(elements[0].label, "A hand turns a card over");
    // The rest needs a control to tap, which this run does not have.
    if (!showPlayPause) continue;
    EXPECT_EQ(elements[1].label, "Pause");
    ASSERT_TRUE(card.inspector.tap(*card.inspector.findFirst("Button")));
    // One tap turns the label over, so the card holds the paused state itself.
    EXPECT_EQ(card.inspector.elementsWithTraits(ui::AccessibilityTraits::isButton())[0].label,
              "Play");
  }
}

// The limit cannot be seen on a card 390 points wide, so this one is given 768.
TEST(MediaContainerTest, AWideCardKeepsItsVideoAt472Points) {
  ui::testing::TestTree tree(
      ui::View(MediaContainer(
          MediaContainer::MediaType::video(MediaContainer::VideoConfiguration(
              *platform::URL::fromString("http://127.0.0.1:9/clip.mp4"), false, "Clip", false)),
          nullptr)),
      {768, 1024});
  ui::Node* video = ui::testing::findFirst(tree.root(), "PlatformView");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->frame().width, 472);
  // 265.5 points: the height follows the limited width and not the card's.
  EXPECT_NEAR(video->frame().height, 472 * 9.0 / 16.0, 0.5);
  EXPECT_EQ(tree.root().frame().width, 768) << "the card takes the full width";
}

// --- The delayed control ---

TEST(PlayPauseButtonDelayTest, SaturatesWhereTheSecondsDoNotFitTheClock) {
  using Duration = ui::Clock::Duration;
  // The largest number of whole seconds whose nanoseconds fit a signed 64-bit count, which ends at
  // 9,223,372,036,854,775,807.
  constexpr std::uint64_t kLargestWhole = 9'223'372'036;
  EXPECT_EQ(playPauseButtonDelay(0), Duration::zero());
  EXPECT_EQ(playPauseButtonDelay(2), seconds(2));
  // The last value that is still converted exactly; one second more and the result is the longest
  // duration instead.
  EXPECT_EQ(playPauseButtonDelay(kLargestWhole), seconds(kLargestWhole));
  // The first value past the limit, then the two on either side of the unsigned 64-bit limit, then
  // the largest possible input. Inside the loop "seconds" names the number and hides the chrono
  // type used above.
  for (const std::uint64_t seconds :
       {kLargestWhole + 1, std::uint64_t{18'446'744'073}, std::uint64_t{18'446'744'074},
        std::numeric_limits<std::uint64_t>::max()}) {
    EXPECT_EQ(playPauseButtonDelay(seconds), Duration::max()) << seconds;
  }
}

// An animation card without translations whose control waits that many seconds.
MediaContainer delayedCard(std::uint64_t seconds) {
  return MediaContainer(
      MediaContainer::MediaType::animation(animation(PlayPauseButtonVisibility::delayed(seconds))),
      nullptr);
}

// Waits until the control is out (it comes through the main queue).
bool controlComesOut(Card& card) {
  // The tree is updated at each poll, since the control enters the tree with an update and not
  // when the task writes its state. The 30 seconds are a limit in real time; the tree's clock does
  // not move here.
  return platform::MainQueue::runUntil(
      [&] {
        card.tree.tree->update();
        return card.control() != nullptr;
      },
      seconds(30));
}

// Stops one millisecond short of the delay and then takes the last step, so a control that is
// early and one that is late both fail.
TEST(MediaContainerDelayTest, TheControlComesOutWhenTheDelayEnds) {
  Card card(delayedCard(2));
  EXPECT_EQ(card.control(), nullptr);
  // The wait must be registered before the clock moves. Advanced too soon, the clock would already
  // stand at 1999 ms when the two seconds began to count.
  ASSERT_TRUE(card.tree.clock->waitForSleepers(1, milliseconds(30'000)));
  card.tree.advance(milliseconds(1999));
  // Lets anything queued run and then updates the tree, so a control that came out early would be
  // seen by the next check.
  ASSERT_TRUE(kit::testing::drainMainQueue());
  card.tree.tree->update();
  EXPECT_EQ(card.control(), nullptr);
  // The same wait is still open, which shows that the control is missing because of the delay.
  EXPECT_EQ(card.tree.clock->sleeperCount(), 1u);

  card.tree.advance(milliseconds(1));
  // The end of the wait still has to pass through the main queue, hence polling and not a direct
  // check.
  ASSERT_TRUE(controlComesOut(card));
  // It fades in under the default animation.
  const auto animations = card.tree.tree->activeAnimations();
  ASSERT_FALSE(animations.empty());
  // The last animation in the list is the one compared, as the most recent entry.
  EXPECT_EQ(animations.back().animation, ui::Animation::defaultAnimation());
}

TEST(MediaContainerDelayTest, ANoughtSecondDelayShowsTheControlOnTheTasksFirstTurn) {
  Card card(delayedCard(0));
  // The clock is not advanced at all; turns of the main queue are enough to bring the control out.
  ASSERT_TRUE(controlComesOut(card));
}

TEST(MediaContainerDelayTest, AnImmediateControlIsOutFromTheStart) {
  Card card(MediaContainer(
      MediaContainer::MediaType::animation(animation(PlayPauseButtonVisibility::immediate())),
      nullptr));
  // Neither the queue nor an update is needed: the control is in the tree as soon as that is
  // built.
  EXPECT_NE(card.control(), nullptr);
}

// Delays whose nanoseconds do not fit the clock: wrapped or cast, they
// would be a short wait (0.29 s for the second, none for the first).
TEST(MediaContainerDelayTest, AnOversizedDelayNeverEndsInsteadOfWrapping) {
  // In turn: the first number past the signed limit, one that would wrap round in 64 unsigned bits
  // to about 0.29 seconds, and the largest input there is.
  for (const std::uint64_t seconds : {std::uint64_t{9'223'372'037}, std::uint64_t{18'446'744'074},
                                      std::numeric_limits<std::uint64_t>::max()}) {
    Card card(delayedCard(seconds));
    // The task really sleeps, even for the longest delay, so there is a wait that the clock can be
    // moved against.
    ASSERT_TRUE(card.tree.clock->waitForSleepers(1, milliseconds(30'000)));
    // A hundred years are about 3.15 billion seconds, far more than any wrapped delay here and
    // still less than the 9.2 billion that the clock can count.
    card.tree.advance(std::chrono::hours(24 * 365 * 100));
    ASSERT_TRUE(kit::testing::drainMainQueue());
    card.tree.tree->update();
    EXPECT_EQ(card.control(), nullptr) << seconds;
    // The wait is still pending: it neither ended nor was dropped.
    EXPECT_EQ(card.tree.clock->sleeperCount(), 1u) << seconds;
  }
}

// The card shown while a flag says so.
struct Toggled {
  // Filled by the body with the tree's state, so the test can switch the card off and on from
  // outside.
  std::shared_ptr<std::optional<ui::State<bool>>> shown;
  ui::View body() const {
    auto state = ui::useState(true);
    *shown = state;
    // Without the card in the result the tree drops it together with its task, which is what ends
    // the wait.
    if (!state.get()) return ui::EmptyView();
    return delayedCard(2);
  }
};

// Runs two cards one after the other on the same clock and checks that the first one's wait does
// not count towards the second's.
TEST(MediaContainerDelayTest, LeavingBeforeTheDelayEndsStopsTheWaitAndANewCardWaitsAnew) {
  auto shown = std::make_shared<std::optional<ui::State<bool>>>();
  TestTree tree(Toggled{shown});
  ASSERT_TRUE(tree.clock->waitForSleepers(1, milliseconds(30'000)));
  // Half of the first card's delay, so its wait is still open when it leaves.
  tree.advance(seconds(1));
  (*shown)->set(false);
  tree.tree->update();
  // The cancelled wait ends at once; its late write reaches no card.
  ASSERT_TRUE(
      platform::MainQueue::runUntil([&] { return tree.clock->sleeperCount() == 0; }, seconds(30)));
  // Lets the ended task's write run now, while no card is there, and not later when it could be
  // taken for the new card's.
  ASSERT_TRUE(kit::testing::drainMainQueue());

  (*shown)->set(true);
  // The flag is true again, but this is a new card with its own state and its own wait.
  tree.tree->update();
  EXPECT_EQ(ui::testing::findFirst(tree.root(), "PlayPauseButton"), nullptr)
      << "a new card starts hidden";
  // The second wait must be registered before the clock goes on, for the same reason as the first.
  ASSERT_TRUE(tree.clock->waitForSleepers(1, milliseconds(30'000)));
  // The clock now stands at two seconds, when the first card's control would have come out. The
  // new card has waited just one, so it must still be hidden.
  tree.advance(seconds(1));
  ASSERT_TRUE(kit::testing::drainMainQueue());
  tree.tree->update();
  EXPECT_EQ(ui::testing::findFirst(tree.root(), "PlayPauseButton"), nullptr);
  // The second card's two seconds end here, at three on the clock, and its control may appear.
  tree.advance(seconds(1));
  EXPECT_TRUE(platform::MainQueue::runUntil(
      [&] {
        tree.tree->update();
        return ui::testing::findFirst(tree.root(), "PlayPauseButton") != nullptr;
      },
      seconds(30)));
}

}  // namespace
}  // namespace core
