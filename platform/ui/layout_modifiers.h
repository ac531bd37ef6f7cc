#pragma once
// The modifiers that change layout, for the renderer and the inspector.

#include <optional>

#include "platform/ui/modifier.h"

namespace platform::ui {

class OffsetModifier final : public Modifier {
 public:
  OffsetModifier(View content, Point offset) : Modifier(std::move(content)), offset_(offset) {}
  std::string typeName() const override { return "Offset"; }
  void place(Node& node, LayoutContext& context) const override;

 private:
  Point offset_;
};

// Turns the content about its centre when drawn; layout is not changed.
class RotationModifier final : public Modifier {
 public:
  RotationModifier(View content, double degrees)
      : Modifier(std::move(content)), degrees_(degrees) {}
  std::string typeName() const override { return "Rotation"; }
  double degrees() const { return degrees_; }

 private:
  double degrees_;
};

// Background and overlay: a second view laid out in the content's bounds.
class DecorationModifier final : public Modifier {
 public:
  enum class Layer { background, overlay };
  DecorationModifier(View content, View decoration, Alignment alignment, Layer layer,
                     EdgeSet ignoresSafeAreaEdges)
      : Modifier(std::move(content)),
        decoration_(std::move(decoration)),
        alignment_(alignment),
        layer_(layer),
        ignoresSafeAreaEdges_(ignoresSafeAreaEdges) {}
  std::string typeName() const override {
    return layer_ == Layer::background ? "Background" : "Overlay";
  }
  void evaluate(Node& node, Evaluation& evaluation) const override;
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override;
  void place(Node& node, LayoutContext& context) const override;
  double firstBaseline(Node& node, Size size, LayoutContext& context) const override;
  Layer layer() const { return layer_; }
  // The content node and the decoration node.
  static Node* contentNode(const Node& node);
  static Node* decorationNode(const Node& node);

 private:
  View decoration_;
  Alignment alignment_;
  Layer layer_;
  EdgeSet ignoresSafeAreaEdges_;
};

}  // namespace platform::ui
