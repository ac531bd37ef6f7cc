/*
 * Checks the named colours, equality and the conversion between the two colour types, comparing
 * the doubles exactly, since nothing is computed on the way.
 */
#include "platform/graphics/color.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ColorTest, NamedColours) {
  EXPECT_EQ(Color::white, (Color{1, 1, 1, 1}));
  EXPECT_EQ(Color::clear, (Color{0, 0, 0, 0}));
  EXPECT_EQ(Color::black, (Color{0, 0, 0, 1}));
  EXPECT_EQ(Color{}, Color::clear);
}

TEST(ColorTest, EqualityComparesEveryChannel) {
  // Transparent white is not clear, though neither shows.
  EXPECT_NE((Color{1, 1, 1, 0}), Color::clear);
  const Color base{0.1, 0.2, 0.3, 0.4};
  // A pointer to member lets one body change each channel in turn; a channel left out of either
  // type's equality would fail here.
  for (double Color::*channel : {&Color::red, &Color::green, &Color::blue, &Color::alpha}) {
    Color other = base;
    other.*channel += 0.5;
    EXPECT_NE(other, base);
    EXPECT_NE(other.uiColor(), base.uiColor());
  }
}

TEST(ColorTest, ConvertsToAndFromUIColorChannelByChannel) {
  // Four different values, so that two swapped channels would show.
  const UIColor uiColor(0.1, 0.2, 0.3, 0.4);
  const Color color = Color::fromUIColor(uiColor);
  EXPECT_EQ(color, (Color{0.1, 0.2, 0.3, 0.4}));
  EXPECT_EQ(color.uiColor(), uiColor);
  EXPECT_EQ(Color::fromUIColor(Color::white.uiColor()), Color::white);
}

}  // namespace
}  // namespace platform
