#pragma once
// Dynamic type: the text styles a screen names instead of point sizes, and
// the size each has at each of the user's preferred text sizes (the common
// mobile table; body is 17 points at the default, `large`).

#include "platform/graphics/font_weight.h"

namespace platform::ui {

enum class FontTextStyle {
  largeTitle,
  title,
  title2,
  title3,
  headline,
  body,
  callout,
  subheadline,
  footnote,
  caption,
  caption2,
};

// The user's preferred text size, smallest first; `large` is the default.
enum class DynamicTypeSize {
  xSmall,
  small,
  medium,
  large,
  xLarge,
  xxLarge,
  xxxLarge,
  accessibility1,
  accessibility2,
  accessibility3,
  accessibility4,
  accessibility5,
};

// The point size of `style` at `size`.
double pointSize(FontTextStyle style, DynamicTypeSize size);

// The weight a style is set in: semibold for `headline`, regular otherwise.
FontWeight fontWeight(FontTextStyle style);

}  // namespace platform::ui
