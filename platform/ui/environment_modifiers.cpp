// Modifiers that write the environment of their subtree, and colours as views.

#include <cmath>

#include "platform/ui/environment_keys.h"
#include "platform/ui/modifier.h"
#include "platform/ui/paint_views.h"

namespace platform::ui {
namespace {

// Holds a function that edits the environment passed to it. The function is kept as long as the
// modifier and may run many times, so it should own what it captures and give the same result each
// time.
class EnvironmentModifier final : public Modifier {
 public:
  EnvironmentModifier(View content, std::function<void(EnvironmentValues&)> transform)
      : Modifier(std::move(content)), transform_(std::move(transform)) {}
  std::string typeName() const override { return "Environment"; }
  void updateEnvironment(EnvironmentValues& environment) const override { transform_(environment); }

 private:
  std::function<void(EnvironmentValues&)> transform_;
};

}  // namespace

View::View(const Color& color) : impl_(std::make_shared<const ColorViewImpl>(color)) {}

View View::transformEnvironment(std::function<void(EnvironmentValues&)> transform) const {
  return modified<EnvironmentModifier>(*this, std::move(transform));
}

View View::foregroundColor(const Color& color) const {
  return environment<ForegroundColorKey>(color);
}

View View::font(const Font& font) const {
  return environment<FontKey>(font);
}

View View::multilineTextAlignment(TextAlignment alignment) const {
  return environment<MultilineTextAlignmentKey>(alignment);
}

View View::disabled(bool disabled) const {
  // Writing true here would enable the subtree again under a disabled ancestor, because the
  // nearest write wins.
  if (!disabled) return *this;
  return environment<IsEnabledKey>(false);
}

View View::opacity(double opacity) const {
  // NaN has to go first: it fails both comparisons of the clamp and would pass through. Other
  // values are limited, 1.7 to 1 and -0.2 to 0.
  if (std::isnan(opacity)) opacity = 1;
  return modified<OpacityModifier>(*this, std::clamp(opacity, 0.0, 1.0));
}

Size ColorViewImpl::sizeThatFits(Node& /*node*/, ProposedSize proposal,
                                 LayoutContext& /*context*/) const {
  // Each side falls back separately: offered a width of 120 and no height, the colour is 120 by
  // kIdealShapeLength.
  return {proposal.width.value_or(kIdealShapeLength), proposal.height.value_or(kIdealShapeLength)};
}

}  // namespace platform::ui
