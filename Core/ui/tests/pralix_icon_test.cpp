// The icon tile and its check mark: colours by glyph and style, the fixed
// tile, never announced, and the mark drawing itself on the tree's clock
// (complete on the first frame under reduce motion).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/ui/components/pralix_icon.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/icon_tile_tokens.h"
#include "platform/bundle/bundle.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/image.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/shape.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/tree_painter.h"
#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"

namespace core {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using ui::testing::TestTree;

const ui::ShapeViewImpl& iconShape(const ui::Node& node) {
  return dynamic_cast<const ui::ShapeViewImpl&>(node.impl());
}

struct IconTileRow {
  std::string name;
  PralixIcon::ViewState state;
  // "Circle" fill and glyph colour by the tokens' function.
  platform::Color (tokenry::IconTileTokens::*background)() const;
  platform::Color (tokenry::IconTileTokens::*content)() const;
  // "Image" or "AnimatedCheckmark".
  std::string glyphType;
};

class PralixIconTileTest : public ::testing::TestWithParam<IconTileRow> {};

TEST_P(PralixIconTileTest, TakesItsColoursFromTheThemeAndKeepsItsSize) {
  const IconTileRow& row = GetParam();
  TestTree tree(PralixIcon(row.state));
  const auto tiles = TokensThemeKey::defaultValue().iconTile();

  ui::Node* circle = ui::testing::findFirst(tree.root(), "Circle");
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(iconShape(*circle).color(), (tiles.*row.background)());
  EXPECT_EQ(circle->frame().width, 60);
  EXPECT_EQ(circle->frame().height, 60);

  ui::Node* glyph = ui::testing::findFirst(tree.root(), row.glyphType);
  ASSERT_NE(glyph, nullptr);
  const platform::Color content = (tiles.*row.content)();
  if (row.glyphType == "Image") {
    EXPECT_EQ(glyph->environment().get<ui::ForegroundColorKey>(), content);
  } else {
    ui::Node* mark = ui::testing::findFirst(*glyph, "Checkmark");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(iconShape(*mark).color(), content);
  }
  // The tile is never announced, whatever label its state carries.
  EXPECT_TRUE(ui::readingOrder(tree.root()).empty());
}

std::vector<IconTileRow> iconTileRows() {
  using T = tokenry::IconTileTokens;
  using S = PralixIcon::Style;
  return {
      {"symbol neutral",
       {S::neutral, "info.circle", "Information"},
       &T::iconTileBackgroundColorNeutral,
       &T::iconTileContentColorNeutral,
       "Image"},
      {"symbol negative",
       {S::negative, "xmark", std::nullopt},
       &T::iconTileBackgroundColorNegative,
       &T::iconTileContentColorNegative,
       "Image"},
      {"asset neutral",
       {S::neutral, PralixIcon::AssetCatalog{"no-such-image", std::nullopt}, "A"},
       &T::iconTileBackgroundColorNeutral,
       &T::iconTileContentColorNeutral,
       "Image"},
      {"asset negative",
       {S::negative, PralixIcon::AssetCatalog{"no-such-image", std::nullopt}, std::nullopt},
       &T::iconTileBackgroundColorNegative,
       &T::iconTileContentColorNegative,
       "Image"},
      {"checkmark neutral",
       {S::neutral, PralixIcon::AnimatedCheckmark{}, "Done"},
       &T::iconTileBackgroundColorPositive,
       &T::iconTileContentColorPositive,
       "AnimatedCheckmark"},
      // The style does not matter for the check mark.
      {"checkmark negative",
       {S::negative, PralixIcon::AnimatedCheckmark{}, std::nullopt},
       &T::iconTileBackgroundColorPositive,
       &T::iconTileContentColorPositive,
       "AnimatedCheckmark"},
  };
}

INSTANTIATE_TEST_SUITE_P(Glyphs, PralixIconTileTest, ::testing::ValuesIn(iconTileRows()),
                         kit::testing::RowName());

TEST(PralixIcon, ASymbolIsDrawnAt24PointsInItsColour) {
  TestTree tree(PralixIcon({PralixIcon::Style::neutral, "circle.fill", std::nullopt}));
  ui::Node* glyph = ui::testing::findFirst(tree.root(), "Image");
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(dynamic_cast<const ui::ImageViewImpl&>(glyph->impl()).image().name(), "circle.fill");
  EXPECT_EQ(glyph->frame().width, 24);
  // The symbol is one we draw: the tile's centre takes the glyph colour.
  ui::Painter painter(390, 844);
  ui::paintTree(tree.root(), painter);
  const ui::Rect frame = glyph->frame();
  const platform::Color content =
      TokensThemeKey::defaultValue().iconTile().iconTileContentColorNeutral();
  const auto pixel = painter.pixel(static_cast<int>(frame.midX()), static_cast<int>(frame.midY()));
  EXPECT_NEAR(pixel.red, content.red * 255, 2);
  EXPECT_NEAR(pixel.green, content.green * 255, 2);
  EXPECT_NEAR(pixel.blue, content.blue * 255, 2);
}

TEST(PralixIcon, AnAssetIsReadFromItsOwnBundleAtItsNaturalSize) {
  // A host's bundle with an image the kit's resources do not have.
  kit::testing::TemporaryDirectory folder;
  std::filesystem::copy_file(platform::Bundle::kitResourcesPath() / "icon_search.png",
                             folder.path() / "host-glyph.png");
  auto bundle = platform::Bundle::open(folder.path());
  ASSERT_TRUE(bundle);
  TestTree tree(PralixIcon(
      {PralixIcon::Style::neutral, PralixIcon::AssetCatalog{"host-glyph", bundle}, std::nullopt}));
  ui::Node* glyph = ui::testing::findFirst(tree.root(), "Image");
  ASSERT_NE(glyph, nullptr);
  const ui::Image& image = dynamic_cast<const ui::ImageViewImpl&>(glyph->impl()).image();
  ASSERT_NE(image.pixels(), nullptr);
  EXPECT_FALSE(image.isResizable());
  EXPECT_EQ(glyph->frame().width, image.pixels()->pixelWidth());
  EXPECT_GT(glyph->frame().width, 0);
  // Without the bundle the name is missing: nothing shows, the tile stays.
  TestTree missing(
      PralixIcon({PralixIcon::Style::neutral, PralixIcon::AssetCatalog{"host-glyph", std::nullopt},
                  std::nullopt}));
  ui::Node* none = ui::testing::findFirst(missing.root(), "Image");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(dynamic_cast<const ui::ImageViewImpl&>(none->impl()).image().pixels(), nullptr);
  EXPECT_EQ(ui::testing::findFirst(missing.root(), "Circle")->frame().width, 60);
}

class AnimatedCheckmarkTest : public ::testing::Test {
 protected:
  void TearDown() override { ui::AccessibilitySettings::shared().reset(); }

  static ui::Node& mark(TestTree& tree) {
    return *ui::testing::findFirst(tree.root(), "Checkmark");
  }
  // Whether the mark's last point (the long stroke's end) is painted.
  static bool endIsDrawn(TestTree& tree) {
    ui::Painter painter(390, 844);
    ui::paintTree(tree.root(), painter);
    const ui::Rect frame = mark(tree).frame();
    const double x = frame.x + 20.4706 * frame.width / 24 - 0.5;
    const double y = frame.y + 6.34315 * frame.height / 24 + 0.5;
    return painter.pixel(static_cast<int>(x), static_cast<int>(y)).alpha > 0;
  }
};

TEST_F(AnimatedCheckmarkTest, DrawsItselfOnceWithAnEaseOutOfFourTenths) {
  TestTree tree(AnimatedCheckmark(platform::Color::black));
  ui::Node& checkmark = mark(tree);
  EXPECT_EQ(checkmark.frame().width, 24);
  EXPECT_EQ(checkmark.frame().height, 24);
  const ui::StrokeStyle& style = iconShape(checkmark).style();
  EXPECT_EQ(style.lineWidth, 3);
  EXPECT_EQ(style.lineCap, ui::LineCap::round);
  EXPECT_EQ(style.lineJoin, ui::LineJoin::round);
  // The model is complete at once; what is painted follows the curve.
  EXPECT_EQ(iconShape(checkmark).shape().trimmed(), (ui::Trim{0, 1}));
  EXPECT_EQ(checkmark.presentationTrim().to, 0);
  EXPECT_FALSE(endIsDrawn(tree));

  const ui::Animation easeOut = ui::Animation::easeOut(0.4);
  struct Step {
    std::chrono::milliseconds advance;
    std::chrono::milliseconds at;
  };
  for (const Step& step : {Step{100ms, 100ms}, Step{100ms, 200ms}, Step{150ms, 350ms}}) {
    tree.advance(step.advance);
    EXPECT_NEAR(checkmark.presentationTrim().to, easeOut.progress(step.at), 1e-6)
        << step.at.count() << " ms";
    EXPECT_EQ(checkmark.presentationTrim().from, 0);
    // The long stroke reaches its end only as the animation ends.
    if (step.at == 100ms) {
      EXPECT_FALSE(endIsDrawn(tree));
    }
  }
  tree.advance(50ms);
  EXPECT_EQ(checkmark.presentationTrim(), (ui::Trim{0, 1}));
  EXPECT_FALSE(checkmark.isAnimating());
  EXPECT_TRUE(endIsDrawn(tree));
  // Drawn once: later updates leave it complete.
  tree.tree->setRoot(AnimatedCheckmark(platform::Color::black));
  tree.advance(100ms);
  EXPECT_EQ(mark(tree).presentationTrim(), (ui::Trim{0, 1}));
}

TEST_F(AnimatedCheckmarkTest, UnderReduceMotionItIsCompleteOnItsFirstFrame) {
  ui::AccessibilitySettings::shared().setReduceMotion(true);
  TestTree tree(PralixIcon({PralixIcon::Style::neutral, PralixIcon::AnimatedCheckmark{}, {}}));
  ui::Node& checkmark = mark(tree);
  EXPECT_EQ(checkmark.presentationTrim(), (ui::Trim{0, 1}));
  EXPECT_FALSE(checkmark.isAnimating());
  EXPECT_TRUE(tree.tree->activeAnimations().empty());
  EXPECT_TRUE(endIsDrawn(tree));
}

}  // namespace
}  // namespace core
