#pragma once
// Views that paint: colours and opacity (shapes and images have headers of
// their own). For the renderer.

#include <algorithm>

#include "platform/graphics/color.h"
#include "platform/ui/modifier.h"

namespace platform::ui {

// Shapes and colours asked for their ideal size take 10 by 10 points.
constexpr double kIdealShapeLength = 10;

class ColorViewImpl final : public ViewImpl {
 public:
  explicit ColorViewImpl(Color color) : color_(color) {}
  std::string typeName() const override { return "Color"; }
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override;
  const Color& color() const { return color_; }

 private:
  Color color_;
};

class OpacityModifier final : public Modifier {
 public:
  OpacityModifier(View content, double opacity) : Modifier(std::move(content)), opacity_(opacity) {}
  std::string typeName() const override { return "Opacity"; }
  double opacity() const { return opacity_; }

 private:
  double opacity_;
};

}  // namespace platform::ui
