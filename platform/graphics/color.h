#pragma once
// Colours as un-premultiplied sRGB channels from 0 to 1. `UIColor` is the
// view-controller layer's colour, `Color` the declarative layer's; they
// convert both ways without loss. Equality compares all four channels, so
// white with alpha 0 is not `Color::clear`.

namespace platform {

struct UIColor {
  double red;
  double green;
  double blue;
  double alpha;

  UIColor(double red, double green, double blue, double alpha);

  bool operator==(const UIColor&) const = default;
};

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 0;

  static const Color white;
  static const Color clear;
  static const Color black;

  static Color fromUIColor(const UIColor& color);
  UIColor uiColor() const;

  bool operator==(const Color&) const = default;
};

}  // namespace platform
