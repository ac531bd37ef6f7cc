#pragma once
// Dynamic type: text styles and the user's preferred text size.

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

double pointSize(FontTextStyle style, DynamicTypeSize size);
FontWeight fontWeight(FontTextStyle style);

}  // namespace platform::ui
