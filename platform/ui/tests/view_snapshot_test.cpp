// A small screen of views laid out with Pango and painted, light and dark,
// against committed snapshots, with probes at known points.

#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/text.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "platform/ui/tree_painter.h"
#include "platform/ui/view_tree.h"
#include "platform/ui/virtual_clock.h"

namespace platform::ui {
namespace {

// Both schemes share this blue. Scaled to bytes it gives 53.55, 63.75 and 244.8, which round to
// the 54, 64, 245 that the probes expect.
const Color kSnapshotBlue{0.21, 0.25, 0.96, 1};

struct SnapshotCard {
  View body() const {
    const bool dark = useEnvironment<ColorSchemeKey>() == ColorScheme::dark;
    // The dark surface comes to about 43, 46, 51 in bytes and the light one to 252 in each
    // channel, so a change here needs the corner probes changed as well as the snapshots.
    const Color surface = dark ? Color{0.17, 0.18, 0.2, 1} : Color{0.99, 0.99, 0.99, 1};
    // The order of the outer modifiers matters: the padding sits inside the unbounded frame and
    // the surface is painted behind that frame, so it fills the whole canvas, edges included, and
    // not just the area round the content.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {
                      HStack({Circle().fill(kSnapshotBlue).frame(20, 20),
                              Text("Verify").font(
                                  Font::custom("DejaVu Sans", 20, std::nullopt).bold())}),
                      Text("Hold your document flat.")
                          .font(Font::custom("DejaVu Sans", 13, std::nullopt)),
                      Button([] {},
                             Text("Continue").font(Font::custom("DejaVu Sans", 13, std::nullopt)))
                          .buttonStyle(ButtonStyle::plain())
                          .foregroundColor(Color::white)
                          .padding(8)
                          .frame({.maxWidth = INFINITY})
                          .background(kSnapshotBlue)
                          .clipShape(RoundedRectangle(6)),
                  })
        .padding(12)
        .frame({.maxWidth = INFINITY, .maxHeight = INFINITY, .alignment = Alignment::topLeading()})
        .background(surface);
  }
};

// Lays the card out at 200 x 120 points and paints it at scale 2, so probes count in pixels, two
// to a point. The scheme goes in through the options because the card reads it while its body is
// evaluated.
Painter paintCard(ColorScheme scheme) {
  EnvironmentValues environment;
  environment.set<ColorSchemeKey>(scheme);
  ViewTree::Options options;
  options.size = {200, 120};
  options.measurer = std::make_shared<PangoTextMeasurer>();
  options.clock = std::make_shared<VirtualClock>();
  options.environment = environment;
  auto tree = ViewTree::make(SnapshotCard{}, std::move(options));
  Painter painter(200, 120, 2);
  paintTree(*tree->root(), painter);
  return painter;
}

TEST(ViewSnapshot, LightCard) {
  const Painter painter = paintCard(ColorScheme::light);
  EXPECT_TRUE(testing::matchesSnapshot(painter, "view_card_light"));
  // Pixel (4, 4) is the point (2, 2), inside the 12 points of padding, so only the surface can
  // show there.
  EXPECT_TRUE(testing::pixelNear(painter.pixel(4, 4), {252, 252, 252, 255}));
  // The middle of the circle (12 + 10 points in) and of the button's left end.
  EXPECT_TRUE(testing::pixelNear(painter.pixel(44, 48), {54, 64, 245, 255}));
}

TEST(ViewSnapshot, DarkCard) {
  const Painter painter = paintCard(ColorScheme::dark);
  EXPECT_TRUE(testing::matchesSnapshot(painter, "view_card_dark"));
  EXPECT_TRUE(testing::pixelNear(painter.pixel(4, 4), {43, 46, 51, 255}));
  EXPECT_TRUE(testing::pixelNear(painter.pixel(44, 48), {54, 64, 245, 255}));
}

}  // namespace
}  // namespace platform::ui
