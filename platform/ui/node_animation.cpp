// What a node paints while its changes animate: its frame and the value of
// its own kind (opacity, rotation, colour, a shape's trim) on their way to
// the model.

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/ui/animation_tracks.h"
#include "platform/ui/evaluation.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/node.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/shape.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {
namespace {

enum Property { kFrame, kPaint };

// The animatable value of the node's own kind; empty for other kinds. A
// node keeps its view type for life, so its kind is looked up once.
std::vector<double> paintValues(const ViewImpl& impl, Node::PaintKind& kind) {
  if (kind == Node::PaintKind::unknown) {
    // The four are final classes: their type alone tells.
    const std::type_info& type = typeid(impl);
    kind = type == typeid(OpacityModifier)    ? Node::PaintKind::opacity
           : type == typeid(RotationModifier) ? Node::PaintKind::rotation
           : type == typeid(ColorViewImpl)    ? Node::PaintKind::color
           : type == typeid(ShapeViewImpl)    ? Node::PaintKind::trim
                                              : Node::PaintKind::none;
  }
  switch (kind) {
    case Node::PaintKind::opacity:
      return {static_cast<const OpacityModifier&>(impl).opacity()};
    case Node::PaintKind::rotation:
      return {static_cast<const RotationModifier&>(impl).degrees()};
    case Node::PaintKind::color: {
      const Color& c = static_cast<const ColorViewImpl&>(impl).color();
      return {c.red, c.green, c.blue, c.alpha};
    }
    case Node::PaintKind::trim: {
      const Trim& trim = static_cast<const ShapeViewImpl&>(impl).shape().trimmed();
      return {trim.from, trim.to};
    }
    case Node::PaintKind::unknown:
    case Node::PaintKind::none:
      break;
  }
  return {};
}

}  // namespace

void Node::animateChanges(const Rect& frame, LayoutContext& context) {
  // Nodes that just appeared show their values at once.
  if (!placed_) {
    placed_ = true;
    paintModel_ = paintValues(impl(), paintKind_);
    return;
  }
  // A node evaluated in this pass changed under its evaluation's animation
  // (or none); one moved by others' changes takes the animation of the update.
  const std::optional<Animation>& animation =
      evaluatedPass == context.evaluation().pass() ? evaluatedAnimation : tree_.updateAnimation();
  auto change = [&](int property, std::vector<double> before, std::vector<double> after) {
    // The tree outlives its nodes, and a node its tracks.
    animateChange(
        tracks_,
        [tree = &tree_, node = this] { return tree->animationWindow(node->animatedArea()); },
        property, std::move(before), std::move(after), animation, tree_.sharedClock());
  };
  // Most placements change nothing: compare before making track values.
  if (frame != frame_) change(kFrame, trackValues(frame_), trackValues(frame));
  auto paint = paintValues(impl(), paintKind_);
  if (paint != paintModel_) {
    change(kPaint, paintModel_, paint);
    paintModel_ = std::move(paint);
  }
}

Rect Node::presentationFrame() const {
  if (tracks_) {
    if (auto values = tracks_->current(kFrame)) return trackRect(*values);
  }
  return frame_;
}

double Node::presentationOpacity() const {
  const auto* opacity = dynamic_cast<const OpacityModifier*>(&impl());
  if (opacity == nullptr) return 1;
  if (tracks_) {
    if (auto values = tracks_->current(kPaint); values && values->size() == 1)
      return std::clamp((*values)[0], 0.0, 1.0);
  }
  return opacity->opacity();
}

double Node::presentationRotation() const {
  const auto* rotation = dynamic_cast<const RotationModifier*>(&impl());
  if (rotation == nullptr) return 0;
  if (tracks_) {
    if (auto values = tracks_->current(kPaint); values && values->size() == 1) return (*values)[0];
  }
  return rotation->degrees();
}

Color Node::presentationColor() const {
  const auto* color = dynamic_cast<const ColorViewImpl*>(&impl());
  if (color == nullptr) return Color::clear;
  if (tracks_) {
    if (auto values = tracks_->current(kPaint); values && values->size() == 4) {
      // Springs overshoot; channels stay in range.
      auto channel = [&](std::size_t i) { return std::clamp((*values)[i], 0.0, 1.0); };
      return Color{channel(0), channel(1), channel(2), channel(3)};
    }
  }
  return color->color();
}

Trim Node::presentationTrim() const {
  const auto* shape = dynamic_cast<const ShapeViewImpl*>(&impl());
  if (shape == nullptr) return {};
  if (tracks_) {
    if (auto values = tracks_->current(kPaint); values && values->size() == 2) {
      // Springs overshoot; a trim stays within the outline.
      return {std::clamp((*values)[0], 0.0, 1.0), std::clamp((*values)[1], 0.0, 1.0)};
    }
  }
  return shape->shape().trimmed();
}

std::optional<Rect> Node::animatedArea() const {
  if (tracks_ && tracks_->isAnimating(kFrame)) return std::nullopt;
  // Strokes reach half their width past the frame.
  constexpr double kStrokeRoom = 16;
  const Rect frame = presentationFrame();
  Rect area{frame.x - kStrokeRoom, frame.y - kStrokeRoom, frame.width + 2 * kStrokeRoom,
            frame.height + 2 * kStrokeRoom};
  for (const Node* node = this; node != nullptr; node = node->parent()) {
    if (dynamic_cast<const RotationModifier*>(&node->impl()) == nullptr) continue;
    // Whatever the angle, the area stays within the circle through its
    // farthest corner round the turn's centre.
    const Point centre = node->presentationFrame().center();
    const double reach =
        std::hypot(std::max(std::abs(area.minX() - centre.x), std::abs(area.maxX() - centre.x)),
                   std::max(std::abs(area.minY() - centre.y), std::abs(area.maxY() - centre.y)));
    area = {centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
  }
  return area;
}

bool Node::isAnimating() const {
  return tracks_ && (tracks_->isAnimating(kFrame) || tracks_->isAnimating(kPaint));
}

}  // namespace platform::ui
