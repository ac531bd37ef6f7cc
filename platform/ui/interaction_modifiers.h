#pragma once
// Gestures, hit testing and clipping, for the inspector and the renderer.

#include <functional>
#include <optional>

#include "platform/ui/controls.h"
#include "platform/ui/modifier.h"
#include "platform/ui/shape.h"

namespace platform::ui {

class GestureModifier final : public Modifier {
 public:
  GestureModifier(View content, std::function<void()> tap, std::optional<DragGesture> drag)
      : Modifier(std::move(content)), tap_(std::move(tap)), drag_(std::move(drag)) {}
  std::string typeName() const override { return tap_ ? "OnTapGesture" : "Gesture"; }
  const std::function<void()>& tap() const { return tap_; }
  const std::optional<DragGesture>& drag() const { return drag_; }

 private:
  std::function<void()> tap_;
  std::optional<DragGesture> drag_;
};

// allowsHitTesting(false) takes a subtree out of hit testing; a content
// shape makes the whole shape hittable; a clip shape cuts drawing and hits
// to the shape.
class HitTestingModifier final : public Modifier {
 public:
  enum class Kind { allowsHitTesting, contentShape, clip };
  HitTestingModifier(View content, Kind kind, bool enabled, std::optional<Shape> shape)
      : Modifier(std::move(content)), kind_(kind), enabled_(enabled), shape_(std::move(shape)) {}
  std::string typeName() const override {
    switch (kind_) {
      case Kind::allowsHitTesting:
        return "AllowsHitTesting";
      case Kind::contentShape:
        return "ContentShape";
      case Kind::clip:
        return "ClipShape";
    }
    return "HitTesting";
  }
  Kind kind() const { return kind_; }
  bool enabled() const { return enabled_; }
  const std::optional<Shape>& shape() const { return shape_; }

 private:
  Kind kind_;
  bool enabled_;
  std::optional<Shape> shape_;
};

}  // namespace platform::ui
