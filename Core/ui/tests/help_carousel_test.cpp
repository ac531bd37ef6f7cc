// The help carousel: swipes that turn a page only beyond a quarter of the
// card's width and only along a horizontal axis locked at the drag's start,
// the arrows and dots, the announcement and the screen reader's focus
// 0.3 s after a page change, the ranges it clamps, and a snapshot of the
// real renderer's painting, light and dark.

#include "Core/ui/components/help_carousel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/tests/snapshot_family.h"
#include "Core/ui/theme/corvane_sdk_bundle.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/dark.h"
#include "design-tokens/light.h"
#include "platform/device/screen.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/containers.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/inspector.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "public-api/theme.h"
#include "tests/support/row_name.h"
#include "tests/support/snapshot.h"

namespace core {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using portica::ColorTokens;
using ui::testing::TestTree;

// At 390 points the cards are 350 wide: a quarter is 87.5 points.
constexpr double kCarouselWidth = 390;
// The test is strict, so a drag of exactly 87.5 points stays on its card and one of 88 turns it.
constexpr double kQuarterOfCard = 87.5;
// Cards rest at x = 24. With a width of 350 and a gap of 16, the next card starts at 24 + 350 + 16
// = 390, just past the right edge.
constexpr double kCardLeadingInset = 24;

// Titles count from 1 while page indexes count from 0, so page index 1 reads "Card 2". A count of
// 0 gives an empty list, which the range tests use.
std::vector<HelpCarousel::Page> carouselPages(int count) {
  std::vector<HelpCarousel::Page> pages;
  for (int index = 1; index <= count; ++index) {
    pages.push_back({ui::Image::named("ulmora-help-check", corvaneSDK()),
                     ui::Image::named("ulmora-help-cross", corvaneSDK()),
                     "Card " + std::to_string(index), "What to do, part " + std::to_string(index)});
  }
  return pages;
}

// The announcement closure gets the card's number counted from 1, not its index: turning to page
// index 1 of 3 must give "Card 2 of 3".
HelpCarousel::AccessibilityLabels carouselLabels() {
  return {"Previous card", "Next card", [](int number, int total) {
            return "Card " + std::to_string(number) + " of " + std::to_string(total);
          }};
}

// A carousel on a virtual clock, with what the tests read of it.
struct CarouselScreen {
  TestTree tree;
  // Built from the tree's own member, so it must stay declared after the tree: members are
  // initialised in the order they are declared.
  ui::Inspector inspector{tree.tree};

  // The accessibility settings are shared by the whole process. They are reset once the tree is
  // built, so a test sees just the announcements made after that, and again on destruction, so
  // that none reach the next test.
  explicit CarouselScreen(HelpCarousel carousel, ui::Size size = {kCarouselWidth, 844})
      : tree(std::move(carousel), size) {
    ui::AccessibilitySettings::shared().reset();
  }
  ~CarouselScreen() { ui::AccessibilitySettings::shared().reset(); }

  // The visible cards in order (the invisible sizing copies carry no focus
  // binding).
  std::vector<ui::Node*> cards() const {
    // The nodes come in page order, so the index of a card here is its page index. The tests ask
    // again after each change instead of keeping the list.
    return ui::testing::findAll(tree.root(), "AccessibilityFocused");
  }
  // The previous arrow, then the next one.
  std::vector<ui::Node*> arrows() const { return ui::testing::findAll(tree.root(), "Button"); }
  std::vector<ui::Node*> dots() const { return ui::testing::findAll(tree.root(), "Circle"); }
  // The card lying at the leading inset; -1 when none does.
  int pageInView() const {
    // This compares the laid-out frame, not the animated one, so it gives the new page as soon as
    // a drag or tap has ended, while the strip may still be sliding. The index counts from 0.
    const auto shown = cards();
    for (std::size_t index = 0; index < shown.size(); ++index) {
      if (shown[index]->frame().x == kCardLeadingInset) return static_cast<int>(index);
    }
    return -1;
  }
  // The texts a screen reader reads, arrows left out.
  std::vector<std::string> spokenTexts() const {
    // Cards outside the view must not be read, so for a carousel on page index 1 this should give
    // exactly two texts: the title and the description of card 2.
    std::vector<std::string> texts;
    for (const auto& element : ui::readingOrder(tree.root())) {
      if (!element.traits.contains(ui::AccessibilityTraits::isButton())) {
        texts.push_back(element.label);
      }
    }
    return texts;
  }
  // Needs at least one card: at(0) throws on an empty carousel, which is why the test without
  // pages drags between fixed points instead.
  ui::Point stripCentre() const { return cards().at(0)->frame().center(); }
  // A drag from the middle of the strip, by (dx, dy).
  void swipe(double dx, double dy = 0) {
    // Starts at x = 195 whichever page is shown. Just the height is taken from card 0, since its x
    // leaves the screen once the strip has moved on.
    const ui::Point from{kCarouselWidth / 2, stripCentre().y};
    inspector.drag(from, {from.x + dx, from.y + dy});
  }
  // Sends a single pointer event, for tests that look at the strip in the middle of a drag. The
  // clock moves 16 ms before each event, so the events of one drag don't all fall on the same
  // instant.
  void move(ui::PointerPhase phase, ui::Point at) {
    tree.clock->advance(16ms);
    inspector.send(inspector.pointer(phase, at));
  }
};

// Pages count from 0. A negative dx drags to the left, towards the next card; a negative dy drags
// upwards.
struct CarouselDragRow {
  std::string name;
  int initialPage;
  double dx;
  double dy;
  int expectedPage;
};

class CarouselDragTest : public ::testing::TestWithParam<CarouselDragRow> {};

TEST_P(CarouselDragTest, TurnsOnlyBeyondAQuarterAlongALockedHorizontalAxis) {
  const auto& row = GetParam();
  // Labels are passed because the spoken texts are checked too, and a swipe that turns the page
  // goes through the announcing path.
  CarouselScreen screen(HelpCarousel(carouselPages(3), row.initialPage, carouselLabels()));
  ASSERT_EQ(screen.pageInView(), row.initialPage);
  screen.swipe(row.dx, row.dy);
  // The strip settles on the current card whatever the drag did.
  EXPECT_EQ(screen.pageInView(), row.expectedPage);
  // The layout jumps to its final place at once; the drawn position needs the 300 ms of the
  // animation to catch up.
  screen.tree.advance(300ms);
  EXPECT_EQ(screen.cards().at(row.expectedPage)->presentationFrame().x, kCardLeadingInset);
  EXPECT_EQ(screen.spokenTexts(),
            (std::vector<std::string>{"Card " + std::to_string(row.expectedPage + 1),
                                      "What to do, part " + std::to_string(row.expectedPage + 1)}));
}

// The first four rows pin the threshold from both sides: -87.5 stays on page 0, -88 goes to page
// 1. On the end cards even 200 points lead nowhere. For the axis, 150 across against 60 down is
// horizontal, while 150 against 150 counts as vertical and keeps page 1.
INSTANTIATE_TEST_SUITE_P(
    Swipes, CarouselDragTest,
    ::testing::Values(CarouselDragRow{"LeftByExactlyAQuarter", 0, -kQuarterOfCard, 0, 0},
                      CarouselDragRow{"LeftBeyondAQuarter", 0, -kQuarterOfCard - 0.5, 0, 1},
                      CarouselDragRow{"RightByExactlyAQuarter", 1, kQuarterOfCard, 0, 1},
                      CarouselDragRow{"RightBeyondAQuarter", 1, kQuarterOfCard + 0.5, 0, 0},
                      CarouselDragRow{"LeftBeyondOnTheLastCard", 2, -200, 0, 2},
                      CarouselDragRow{"RightBeyondOnTheFirstCard", 0, 200, 0, 0},
                      CarouselDragRow{"HorizontalWithSomeVerticalMovement", 0, -150, 60, 1},
                      CarouselDragRow{"DiagonalTieIsVertical", 1, -150, 150, 1},
                      CarouselDragRow{"MostlyVertical", 1, 150, -200, 1}),
    kit::testing::RowName());

TEST(HelpCarouselDrag, StripFollowsAHorizontalFingerAndSpringsBackInAnEaseOut) {
  CarouselScreen screen(HelpCarousel(carouselPages(3), 0, std::nullopt));
  const ui::Point start = screen.stripCentre();
  screen.move(ui::PointerPhase::down, start);
  // The first move is purely sideways and so locks the drag to the horizontal axis.
  screen.move(ui::PointerPhase::move, {start.x - 12, start.y});
  screen.move(ui::PointerPhase::move, {start.x - 60, start.y});
  // The strip follows the whole distance from the start, with the first 12 points included: 24 -
  // 60 = -36. The second card moves along with it, to -36 + 350 + 16 = 330.
  EXPECT_EQ(screen.cards()[0]->frame().x, kCardLeadingInset - 60);
  EXPECT_EQ(screen.cards()[1]->frame().x, kCardLeadingInset - 60 + 350 + 16);
  // 60 points are less than the quarter of 87.5, so letting go returns to card 0.
  screen.move(ui::PointerPhase::up, {start.x - 60, start.y});
  ui::Node& card = *screen.cards()[0];
  // The frame is already back at 24 while the drawn card has yet to travel from -36, so the checks
  // below read the presentation frame.
  EXPECT_EQ(card.frame().x, kCardLeadingInset);
  screen.tree.advance(150ms);
  // An ease-out has covered well over half the way at half the time.
  EXPECT_GT(card.presentationFrame().x, kCardLeadingInset - 30);
  // Still short of the end at 150 ms. With the check above, the card must lie between -6, the
  // middle of its 60-point way, and 24.
  EXPECT_LT(card.presentationFrame().x, kCardLeadingInset);
  screen.tree.advance(150ms);
  EXPECT_EQ(card.presentationFrame().x, kCardLeadingInset);
  EXPECT_FALSE(card.isAnimating());
}

TEST(HelpCarouselDrag, VerticalLockHoldsForTheWholeDragAndIsDecidedAfresh) {
  CarouselScreen screen(HelpCarousel(carouselPages(3), 0, std::nullopt));
  const ui::Point start = screen.stripCentre();
  screen.move(ui::PointerPhase::down, start);
  // A tie at the drag's first change locks it vertically...
  screen.move(ui::PointerPhase::move, {start.x - 10, start.y + 10});
  // ...and however far it then goes sideways, the strip stays.
  screen.move(ui::PointerPhase::move, {start.x - 250, start.y + 10});
  EXPECT_EQ(screen.cards()[0]->frame().x, kCardLeadingInset);
  // The finger lifts 250 points to the left, far beyond a quarter, and still no page turns: the
  // lock also governs the release, not just the strip's movement.
  screen.move(ui::PointerPhase::up, {start.x - 250, start.y + 10});
  EXPECT_EQ(screen.pageInView(), 0);
  // The next drag is horizontal.
  screen.swipe(-150);
  // Page 1 shows that the vertical lock ended with its own drag and wasn't carried over.
  EXPECT_EQ(screen.pageInView(), 1);
}

TEST(HelpCarouselArrows, StepWithinTheCardsAndShowTheirEnds) {
  CarouselScreen screen(HelpCarousel(carouselPages(3), 0, std::nullopt));
  // Arrow 0 is the previous one, arrow 1 the next. The lambdas look the nodes up on each call, so
  // they stay right after a tap has updated the tree.
  const auto enabled = [&](int arrow) {
    return screen.arrows().at(arrow)->environment().get<ui::IsEnabledKey>();
  };
  // The carousel is built here without a theme of its own, so the key's default theme gives the
  // expected colours.
  const auto theme = TokensThemeKey::defaultValue();
  const auto arrowColour = [&](int arrow) {
    ui::Node* image = ui::testing::findFirst(*screen.arrows().at(arrow), "Image");
    return image->environment().get<ui::ForegroundColorKey>();
  };
  // Gives the index of the dot in the base colour, or -1 if there is none. It also checks that no
  // second dot has that colour and that the others have the disabled one, so each call verifies
  // the whole row.
  const auto currentDot = [&] {
    int current = -1;
    const auto dots = screen.dots();
    for (std::size_t index = 0; index < dots.size(); ++index) {
      // Casting to a reference throws if a dot isn't a shape, so a wrong node fails the test
      // instead of being skipped.
      const auto& shape = dynamic_cast<const ui::ShapeViewImpl&>(dots[index]->impl());
      if (shape.color() == theme.color(ColorTokens::contentColorBase)) {
        EXPECT_EQ(current, -1) << "two current dots";
        current = static_cast<int>(index);
      } else {
        EXPECT_EQ(shape.color(), theme.color(ColorTokens::contentColorDisabledDefault));
      }
    }
    return current;
  };
  ASSERT_EQ(screen.dots().size(), 3u);
  EXPECT_FALSE(enabled(0));
  EXPECT_EQ(arrowColour(0), theme.color(ColorTokens::contentColorDisabledDefault));
  // A tap on a disabled arrow isn't taken, and the dot check that follows shows that the page
  // stayed at 0.
  EXPECT_FALSE(screen.inspector.tap(*screen.arrows()[0]));
  EXPECT_EQ(currentDot(), 0);

  EXPECT_TRUE(screen.inspector.tap(*screen.arrows()[1]));
  EXPECT_EQ(screen.pageInView(), 1);
  EXPECT_EQ(currentDot(), 1);
  EXPECT_TRUE(enabled(0));
  EXPECT_EQ(arrowColour(0), theme.color(ColorTokens::contentColorBase));

  EXPECT_TRUE(screen.inspector.tap(*screen.arrows()[1]));
  EXPECT_EQ(screen.pageInView(), 2);
  // Page 2 is the last of three, so now the next arrow goes dead, the mirror image of the start.
  EXPECT_FALSE(enabled(1));
  EXPECT_EQ(arrowColour(1), theme.color(ColorTokens::contentColorDisabledDefault));
  EXPECT_FALSE(screen.inspector.tap(*screen.arrows()[1]));
  EXPECT_EQ(currentDot(), 2);

  EXPECT_TRUE(screen.inspector.tap(*screen.arrows()[0]));
  EXPECT_EQ(screen.pageInView(), 1);
  // Dots and images are never read; the arrows are 40-point squares.
  for (const auto& element : ui::readingOrder(screen.tree.root())) {
    if (element.traits.contains(ui::AccessibilityTraits::isButton())) {
      EXPECT_EQ(element.frame.width, 40);
      EXPECT_EQ(element.frame.height, 40);
    } else {
      EXPECT_TRUE(element.traits.contains(ui::AccessibilityTraits::isStaticText()))
          << element.label;
    }
  }
}

TEST(HelpCarouselAccessibility, AnnouncesTheNewCardAndMovesTheFocusThereLater) {
  CarouselScreen screen(HelpCarousel(carouselPages(3), 0, carouselLabels()));
  // This holds everything a screen reader reads, texts included; the loop picks out the arrows by
  // their button trait.
  const auto buttons = ui::readingOrder(screen.tree.root());
  std::vector<std::string> arrowLabels;
  for (const auto& element : buttons) {
    if (element.traits.contains(ui::AccessibilityTraits::isButton()))
      arrowLabels.push_back(element.label);
  }
  EXPECT_EQ(arrowLabels, (std::vector<std::string>{"Previous card", "Next card"}));

  screen.swipe(-150);
  // The announcement is there as soon as the swipe ends, with no time advanced in between; the
  // focus waits.
  EXPECT_EQ(ui::AccessibilitySettings::shared().announcements(),
            (std::vector<std::string>{"Card 2 of 3"}));
  EXPECT_EQ(screen.tree.tree->accessibilityFocus(), nullptr);
  // 299 ms and then 1 ms more pin the delay to exactly 300 ms.
  screen.tree.advance(299ms);
  EXPECT_EQ(screen.tree.tree->accessibilityFocus(), nullptr);
  screen.tree.advance(1ms);
  EXPECT_EQ(screen.tree.tree->accessibilityFocus(), screen.cards()[1]);

  // An arrow's page change goes the same way.
  screen.inspector.tap(*screen.arrows()[0]);
  // The list keeps growing, so the first announcement is still in front of the new one.
  EXPECT_EQ(ui::AccessibilitySettings::shared().announcements(),
            (std::vector<std::string>{"Card 2 of 3", "Card 1 of 3"}));
  screen.tree.advance(300ms);
  EXPECT_EQ(screen.tree.tree->accessibilityFocus(), screen.cards()[0]);
}

TEST(HelpCarouselAccessibility, WithoutLabelsNothingIsAnnouncedNorFocused) {
  CarouselScreen screen(HelpCarousel(carouselPages(3), 0, std::nullopt));
  // One change by arrow and one by swipe, so that both ways of turning a page are shown to stay
  // silent.
  screen.inspector.tap(*screen.arrows()[1]);
  screen.swipe(-150);
  EXPECT_EQ(screen.pageInView(), 2);
  // Well past the 300 ms after which focus would move, so a late focus change would be caught.
  screen.tree.advance(1s);
  EXPECT_TRUE(ui::AccessibilitySettings::shared().announcements().empty());
  EXPECT_EQ(screen.tree.tree->accessibilityFocus(), nullptr);
  for (const auto& element : ui::readingOrder(screen.tree.root())) {
    if (element.traits.contains(ui::AccessibilityTraits::isButton())) {
      EXPECT_NE(element.label, "Previous card");
      EXPECT_NE(element.label, "Next card");
    }
  }
}

// The expected page in view is -1 when there are no pages, matching what pageInView() gives when
// no card lies at the inset.
struct CarouselRangeRow {
  std::string name;
  int pages;
  int initialPage;
  int pageInView;
  bool previousEnabled;
  bool nextEnabled;
};

class CarouselRangeTest : public ::testing::TestWithParam<CarouselRangeRow> {};

TEST_P(CarouselRangeTest, ClampsTheInitialPageAndDisablesArrowsAtTheEnds) {
  const auto& row = GetParam();
  // Labels are given on purpose: without them nothing is announced anyway, and the check for
  // silence below would prove nothing.
  CarouselScreen screen(HelpCarousel(carouselPages(row.pages), row.initialPage, carouselLabels()));
  EXPECT_EQ(screen.cards().size(), static_cast<std::size_t>(row.pages));
  EXPECT_EQ(screen.dots().size(), static_cast<std::size_t>(row.pages));
  EXPECT_EQ(screen.pageInView(), row.pageInView);
  // Both arrows exist even with no pages, where both are disabled. The size is asserted first
  // because the next lines index into the list.
  ASSERT_EQ(screen.arrows().size(), 2u);
  EXPECT_EQ(screen.arrows()[0]->environment().get<ui::IsEnabledKey>(), row.previousEnabled);
  EXPECT_EQ(screen.arrows()[1]->environment().get<ui::IsEnabledKey>(), row.nextEnabled);
  // Taps on disabled arrows and swipes anywhere neither change nor announce
  // anything beyond the ends.
  for (ui::Node* arrow : screen.arrows()) {
    if (!arrow->environment().get<ui::IsEnabledKey>()) {
      EXPECT_FALSE(screen.inspector.tap(*arrow));
    }
  }
  if (row.pages == 0) {
    // A drag of 195 points to the left would turn a page if there were one.
    screen.inspector.drag({195, 400}, {0, 400});
    EXPECT_TRUE(ui::testing::findAll(screen.tree.root(), "HelpCarouselCard").empty());
  }
  screen.tree.advance(1s);
  EXPECT_TRUE(ui::AccessibilitySettings::shared().announcements().empty());
  EXPECT_EQ(screen.pageInView(), row.pageInView);
}

// With three pages, -1 becomes 0 and 7 becomes 2. A single page is first and last at once, so both
// arrows are off.
INSTANTIATE_TEST_SUITE_P(
    Ranges, CarouselRangeTest,
    ::testing::Values(CarouselRangeRow{"NoPages", 0, 0, -1, false, false},
                      CarouselRangeRow{"NoPagesAndAPageBeyond", 0, 3, -1, false, false},
                      CarouselRangeRow{"OnePage", 1, 0, 0, false, false},
                      CarouselRangeRow{"NegativePageStartsAtTheFirst", 3, -1, 0, false, true},
                      CarouselRangeRow{"PageBeyondStartsAtTheLast", 3, 7, 2, true, false},
                      CarouselRangeRow{"LastPage", 3, 2, 2, true, false}),
    kit::testing::RowName());

TEST(HelpCarouselLayout, IsAsTallAsItsTallestCardWithContentAtTheTop) {
  std::vector<HelpCarousel::Page> pages = carouselPages(2);
  // Only the second card is made long, so the first can reach the same height just by being
  // stretched.
  pages[1].description = std::string(400, 'x');
  // The scroll view lets the carousel take the height of its content instead of filling the 844
  // points of the window.
  TestTree tree(ui::ScrollView(HelpCarousel(pages, 0, std::nullopt)), {kCarouselWidth, 844});
  const auto cards = ui::testing::findAll(tree.root(), "AccessibilityFocused");
  ASSERT_EQ(cards.size(), 2u);
  const double tallest = cards[1]->frame().height;
  EXPECT_EQ(cards[0]->frame().height, tallest);
  // The tall card's own sizing copy, 8 points narrower, sets the height:
  // 160 for the images, 16 + 16 padding and the texts' lines.
  const auto sizingCards = ui::testing::findAll(tree.root(), "HelpCarouselCard");
  // Two pages give two sizing copies and two visible cards. The copies come first in the tree, so
  // index 1 is the copy of the tall card.
  ASSERT_EQ(sizingCards.size(), 4u);
  EXPECT_EQ(sizingCards[1]->frame().height, tallest);
  EXPECT_EQ(sizingCards[1]->frame().width, cards[1]->frame().width - 8);
  EXPECT_GT(tallest, 160 + 32 + 200);
  // The short card's texts stay under its images; the rest is empty.
  const auto titles = ui::testing::findAll(*cards[0], "Text");
  ASSERT_FALSE(titles.empty());
  // The title starts 176 points below the card's top: the 160 of the images and 16 of padding.
  // Centred content would push it lower in the stretched card.
  EXPECT_EQ(titles[0]->frame().y, cards[0]->frame().y + 160 + 16);
}

TEST(HelpCarouselLayout, ImageBackdropIsTheFixedSecondarySurfaceWhateverTheOverrides) {
  for (const auto mode : {portica::ThemeMode::light, portica::ThemeMode::dark}) {
    // Every colour token overridden, in both modes.
    std::map<ColorTokens, std::string> everyToken;
    // With every token red, a backdrop that took its colour from the theme would be red as well
    // and wouldn't match the expected one.
    for (const ColorTokens token : platform::allCases<ColorTokens>()) everyToken[token] = "#FF0000";
    portica::Theme theme;
    theme.lightColors = everyToken;
    theme.darkColors = everyToken;
    const tokenry::TokensTheme overridden = tokenry::TokensTheme(theme).withMode(mode);
    TestTree tree(ui::View(HelpCarousel(carouselPages(1), 0, std::nullopt))
                      .environment<TokensThemeKey>(overridden));
    // Taken from the design tokens' own tables for each mode, which the overrides above don't
    // touch.
    const auto& expected = mode == portica::ThemeMode::dark
                               ? tokenry::Dark::backgroundColorSurfaceSecondary()
                               : tokenry::Light::backgroundColorSurfaceSecondary();
    int backdrops = 0;
    for (ui::Node* colour : ui::testing::findAll(tree.root(), "Color")) {
      if (colour->presentationColor() == expected) ++backdrops;
    }
    // One for the sizing copy and one for the card.
    EXPECT_EQ(backdrops, 2) << (mode == portica::ThemeMode::dark ? "dark" : "light");
  }
}

// Example pictures of our own: a document on a plain surface, sharp for the
// good example and washed by a glare for the bad one.
ui::Image carouselExample(bool glare) {
  constexpr int kWidth = 120;
  constexpr int kHeight = 80;
  std::vector<std::uint8_t> pixels(kWidth * kHeight * 4);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The document covers 80 x 48 pixels from (20, 16); the photo below lies inside it. The
      // fills run from back to front, so a later one replaces an earlier one.
      const bool document = x >= 20 && x < 100 && y >= 16 && y < 64;
      const bool photo = x >= 28 && x < 50 && y >= 24 && y < 54;
      std::uint8_t red = 96, green = 104, blue = 116;
      // The commas keep all three assignments under the one condition.
      if (document) red = 222, green = 228, blue = 240;
      if (photo) red = 70, green = 120, blue = 200;
      // A diagonal white band, drawn last so that it covers document and photo alike: (45, 40)
      // sums to 85 and turns white, (20, 16) sums to 36 and keeps its colour.
      if (glare && x + y > 70 && x + y < 110) red = green = blue = 255;
      std::uint8_t* pixel = &pixels[(y * kWidth + x) * 4];
      // Bytes go in the order blue, green, red, alpha, as the bgra() call below expects, with full
      // opacity.
      pixel[0] = blue, pixel[1] = green, pixel[2] = red, pixel[3] = 255;
    }
  }
  return *ui::Image::bgra(kWidth, kHeight, kWidth * 4, pixels, 1);
}

struct CarouselSnapshotRow {
  std::string name;
  platform::UserInterfaceStyle style;
  std::string snapshot;
};

// The parameter comes in through WithParamInterface because the controller fixture is already the
// test base; TestWithParam would bring in a second one.
class CarouselSnapshot : public ui::controllers::testing::ControllerTest,
                         public ::testing::WithParamInterface<CarouselSnapshotRow> {
 protected:
  void SetUp() override {
    // The base set-up runs first, so that the measurer chosen next is the one in force when the
    // test lays out its text.
    ControllerTest::SetUp();
    ui::controllers::Application::shared().setTextMeasurer(
        std::make_shared<ui::PangoTextMeasurer>());
  }
};

TEST_P(CarouselSnapshot, MatchesTheCommittedImage) {
  // Comes before any layout, since the view below asks for this font family by name.
  ASSERT_TRUE(testing::registerSnapshotFamily());
  const auto& row = GetParam();
  // Lives until the end of the test, so the style also holds while the window is painted.
  platform::ScopedUserInterfaceStyle style{row.style};
  std::vector<HelpCarousel::Page> pages = {
      {carouselExample(false), carouselExample(true), "Avoid glare",
       "Tilt the document a little so that no light reflects on it."},
      {carouselExample(false), carouselExample(true), "Fill the frame",
       "Keep all four corners inside the frame."},
      {carouselExample(false), carouselExample(true), "Hold still", "Wait for the capture."}};
  auto window = std::make_shared<ui::controllers::Window>(
      std::make_shared<platform::Screen>(platform::Screen::Size{390, 480}, 1));
  // Opens on the middle of three cards, so the picture shows both arrows enabled.
  auto screen = std::make_shared<ui::controllers::HostingController>(
      ui::ScrollView(ui::View(HelpCarousel(pages, 1, carouselLabels())).padding(ui::Edge::top, 24))
          .environment<FontFamilyKey>(std::string(testing::kSnapshotFamily)));
  screen->setOverrideUserInterfaceStyle(row.style);
  window->setRootViewController(screen);
  // Lets work queued on the main queue run before the window is painted.
  runMainQueueTurn();
  const ui::Painter painter = ui::paintWindow(*window, 1);
  EXPECT_TRUE(kit::testing::matchesSnapshot(painter, row.snapshot));
}

INSTANTIATE_TEST_SUITE_P(Styles, CarouselSnapshot,
                         ::testing::ValuesIn(kit::testing::inLightAndDark<CarouselSnapshotRow>(
                             {{"", {}, "help_carousel"}})),
                         kit::testing::RowName());

}  // namespace
}  // namespace core
