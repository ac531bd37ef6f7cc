/*
 * Paints one small card in a light and a dark palette and compares each painting with a stored
 * PNG, so a change in fills, strokes, symbols, text or transforms shows up as differing pixels.
 * The palettes change colours only, so both snapshots share one geometry. The remaining test
 * spoils the light card with a rectangle of known size and follows the failed comparison through
 * its message and the three images it leaves in the failures folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

#include "platform/ui/render/bitmap.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/tests/ui_test_support.h"

namespace platform::ui {
namespace {

struct SnapshotPalette {
  Color background;
  Color card;
  Color text;
  Color accent;
};

// A small card as a screen would draw it: rounded background, a stroked
// ring with a trimmed arc, symbols and two styles of text.
Painter paintCard(const SnapshotPalette& palette) {
  Painter painter(160, 96, 2);
  painter.fill(Path::rect({0, 0, 160, 96}), palette.background);
  painter.fill(Path::roundedRect({8, 8, 144, 80}, 12), palette.card);

  StrokeStyle ring;
  ring.lineWidth = 4;
  ring.lineCap = LineCap::round;
  // The faint full ring goes first and the accent arc over it. Both use the same path and style,
  // so the arc covers exactly the first 70 percent of the track.
  painter.stroke(Path::circle({16, 16, 32, 32}), ring, {0.5, 0.5, 0.5, 0.3});
  painter.stroke(Path::circle({16, 16, 32, 32}), ring, palette.accent, {0, 0.7});
  painter.drawSymbol("checkmark", {24, 24, 16, 16}, palette.accent);

  const TextStyle title = testing::dejaVuStyle(15, FontWeight::bold);
  painter.drawText("Verified", title, {56, 16, 90, 20}, palette.text);
  const TextStyle caption = testing::dejaVuStyle(11);
  painter.drawText("Your document was read.", caption, {56, 36, 90, 30}, palette.text);

  painter.save();
  // Moving the origin to (136, 72) first and centring the frame on it makes the symbol turn in
  // place. Rotating without the move would swing it about the canvas corner.
  painter.translate(136, 72);
  painter.rotate(std::numbers::pi / 8);
  painter.drawSymbol("info.circle", {-8, -8, 16, 16}, palette.text);
  painter.restore();
  return painter;
}

const SnapshotPalette kLightCard{
    Color::white, {0.95, 0.95, 0.97, 1}, {0.1, 0.1, 0.1, 1}, {0.1, 0.6, 0.3, 1}};

TEST(PainterSnapshot, LightCard) {
  EXPECT_TRUE(testing::matchesSnapshot(paintCard(kLightCard), "card_light"));
}

// A painting that differs leaves the expected image, its own and their
// difference side by side, and says how many pixels differ and where the
// images are.
TEST(PainterSnapshot, AFailedComparisonLeavesItsImagesAndCountsThePixelsApart) {
  if (std::getenv("KIT_UPDATE_SNAPSHOTS") != nullptr) GTEST_SKIP() << "snapshots being rewritten";
  Painter painter = paintCard(kLightCard);
  // 10 by 5 points at scale 2 in a colour the card has nowhere.
  painter.fill(Path::rect({0, 0, 10, 5}), {1, 0, 1, 1});
  const auto folder = testing::snapshotFailuresFolder();
  // Images left by an earlier run would let the reads below succeed without this comparison having
  // written anything.
  std::filesystem::remove_all(folder);

  const auto result = testing::matchesSnapshot(painter, "card_light");
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("200 pixels differ"), std::string::npos) << message;
  for (const auto* written : {"the 200 differing pixels in red: ", "card_light.diff.png",
                              "card_light.actual.png", folder.c_str()}) {
    EXPECT_NE(message.find(written), std::string::npos) << written << " in " << message;
  }

  const auto expected = Bitmap::readPNG(folder / "card_light.expected.png");
  const auto actual = Bitmap::readPNG(folder / "card_light.actual.png");
  const auto difference = Bitmap::readPNG(folder / "card_light.diff.png");
  ASSERT_TRUE(expected && actual && difference);
  EXPECT_TRUE(testing::imagesNear(
      *expected, *Bitmap::readPNG(testing::snapshotsFolder() / "card_light.png"), 0));
  EXPECT_TRUE(testing::imagesNear(*actual, painter, 0));
  ASSERT_EQ(difference->pixelWidth(), painter.pixelWidth());
  ASSERT_EQ(difference->pixelHeight(), painter.pixelHeight());
  int red = 0;
  for (int y = 0; y < difference->pixelHeight(); ++y) {
    for (int x = 0; x < difference->pixelWidth(); ++x) {
      if (testing::pixelNear(difference->pixel(x, y), {255, 0, 0, 255}, 0)) ++red;
    }
  }
  EXPECT_EQ(red, 200);
  // The rectangle covers 20 by 10 device pixels, 200 in all. (19, 9) is its last pixel and (20,
  // 10) the first one diagonally past it, so position is checked as well as number.
  EXPECT_TRUE(testing::pixelNear(difference->pixel(19, 9), {255, 0, 0, 255}, 0));
  EXPECT_FALSE(testing::pixelNear(difference->pixel(20, 10), {255, 0, 0, 255}, 0));
  std::filesystem::remove_all(folder);
}

TEST(PainterSnapshot, DarkCard) {
  EXPECT_TRUE(testing::matchesSnapshot(
      paintCard({Color::black, {0.17, 0.17, 0.18, 1}, {0.95, 0.95, 0.95, 1}, {0.3, 0.8, 0.5, 1}}),
      "card_dark"));
}

}  // namespace
}  // namespace platform::ui
