#pragma once
// What every view implements: how it evaluates into nodes and how its node is
// laid out. Used by the views of this layer; screens never see it.

#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/ui/alignment.h"
#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace platform::ui {

class Node;
class Evaluation;
class LayoutContext;

// A child view with the key that identifies it among its siblings.
struct KeyedView {
  std::string key;
  View view;
};

class ViewImpl {
 public:
  virtual ~ViewImpl() = default;

  // The view's kind as tests and the inspector name it ("Text", "VStack").
  virtual std::string typeName() const = 0;
  // A node keeps its identity (and state) across evaluations only while the
  // type of its view stays the same.
  virtual std::type_index type() const { return typeid(*this); }

  // Writes the environment this view's children see.
  virtual void updateEnvironment(EnvironmentValues& /*environment*/) const {}
  // Produces the node's children through the evaluation. Called when the node
  // is made and whenever it, or a view above it, is evaluated again.
  virtual void evaluate(Node& node, Evaluation& evaluation) const;

  // Lifecycle: appear() runs after the layout of the update in which the node
  // was made; disappear() just before the node goes (queue user-visible
  // actions with ViewTree::afterUpdate).
  virtual void appear(Node& /*node*/) const {}
  virtual void disappear(Node& /*node*/) const {}

  // Views that stand for several siblings inside a stack (group, for-each,
  // empty) expand into them; `keyPrefix` keeps their keys apart.
  virtual bool expands() const { return false; }
  virtual void expand(const std::string& keyPrefix, std::vector<KeyedView>& out) const;

  // Layout: the size for a proposal, then the placement of the children
  // inside the node's frame (already set). Defaults: a transparent wrapper of
  // the first child, or nothing (zero size).
  virtual Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const;
  virtual void place(Node& node, LayoutContext& context) const;
  // The first text baseline from the top, for a node of the given size.
  virtual double firstBaseline(Node& node, Size size, LayoutContext& context) const;
  // Alignment guides this view sets itself (alignmentGuide), or passes up
  // from its content; absent: the default guide.
  virtual std::optional<double> explicitGuide(Node& /*node*/, HorizontalAlignment /*guide*/,
                                              Size /*size*/, LayoutContext& /*context*/) const {
    return std::nullopt;
  }
  virtual std::optional<double> explicitGuide(Node& /*node*/, VerticalAlignment /*guide*/,
                                              Size /*size*/, LayoutContext& /*context*/) const {
    return std::nullopt;
  }
  // A stack gives a spacer room only after its other children.
  virtual bool isSpacer() const { return false; }
  // Along a stack's axis: the length a spacer keeps at least.
  virtual double spacerMinLength() const { return 0; }
};

// A view with one child standing for it: guides the child sets itself pass up.
class SingleChildViewImpl : public ViewImpl {
 public:
  std::optional<double> explicitGuide(Node& node, HorizontalAlignment guide, Size size,
                                      LayoutContext& context) const override;
  std::optional<double> explicitGuide(Node& node, VerticalAlignment guide, Size size,
                                      LayoutContext& context) const override;
};

}  // namespace platform::ui
