#include <gtest/gtest.h>

#include <numbers>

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
  painter.stroke(Path::circle({16, 16, 32, 32}), ring, {0.5, 0.5, 0.5, 0.3});
  painter.stroke(Path::circle({16, 16, 32, 32}), ring, palette.accent, {0, 0.7});
  painter.drawSymbol("checkmark", {24, 24, 16, 16}, palette.accent);

  const TextStyle title = testing::dejaVuStyle(15, FontWeight::bold);
  painter.drawText("Verified", title, {56, 16, 90, 20}, palette.text);
  const TextStyle caption = testing::dejaVuStyle(11);
  painter.drawText("Your document was read.", caption, {56, 36, 90, 30}, palette.text);

  painter.save();
  painter.translate(136, 72);
  painter.rotate(std::numbers::pi / 8);
  painter.drawSymbol("info.circle", {-8, -8, 16, 16}, palette.text);
  painter.restore();
  return painter;
}

TEST(PainterSnapshot, LightCard) {
  EXPECT_TRUE(testing::matchesSnapshot(
      paintCard({Color::white, {0.95, 0.95, 0.97, 1}, {0.1, 0.1, 0.1, 1}, {0.1, 0.6, 0.3, 1}}),
      "card_light"));
}

TEST(PainterSnapshot, DarkCard) {
  EXPECT_TRUE(testing::matchesSnapshot(
      paintCard({Color::black, {0.17, 0.17, 0.18, 1}, {0.95, 0.95, 0.95, 1}, {0.3, 0.8, 0.5, 1}}),
      "card_dark"));
}

}  // namespace
}  // namespace platform::ui
