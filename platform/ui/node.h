#pragma once
// A node: one evaluated view in a ViewTree. Nodes are kept across
// evaluations while their identity holds (the same key among their siblings
// and the same view type), and carry what must outlive one evaluation: view
// state, the retained data of their view kind, the environment they see and
// their laid-out frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/animation.h"
#include "platform/ui/environment_values.h"
#include "platform/ui/geometry.h"
#include "platform/ui/view.h"

namespace platform::ui {

class ViewTree;
class LayoutContext;
class Node;
class AnimationTracks;
struct Trim;

// A handle that outlives its node: state and observers reach the node through
// it, and find nothing once the node is gone.
struct NodeLink {
  Node* node = nullptr;
};

class Node {
 public:
  Node(std::string key, View view, Node* parent, ViewTree& tree);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  const View& view() const { return view_; }
  const ViewImpl& impl() const { return view_.impl(); }
  // "Text", "VStack", the component's type name, ...
  std::string typeName() const;
  const std::string& key() const { return key_; }
  // The keys from the root to this node: its structural identity.
  std::string identity() const;
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  ViewTree& tree() const { return tree_; }
  const std::shared_ptr<NodeLink>& link() const { return link_; }

  // What this node sees, and what its children see.
  const EnvironmentValues& environment() const { return environment_; }
  const EnvironmentValues& childEnvironment() const { return childEnvironment_; }

  // The laid-out frame in the tree's coordinates.
  const Rect& frame() const { return frame_; }

  // What is painted at the tree clock's now. The model (frame(), the view's
  // own opacity, rotation or colour) takes a change at once; while the change
  // animates, these give the value on its way there. Layout and hit testing
  // use the model.
  Rect presentationFrame() const;
  // An opacity modifier's opacity; 1 for other nodes.
  double presentationOpacity() const;
  // A rotation's degrees; 0 for other nodes.
  double presentationRotation() const;
  // A colour view's colour; clear for other nodes.
  Color presentationColor() const;
  // The drawn part of a shape's outline; all of it for other nodes.
  Trim presentationTrim() const;
  // Whether anything of this node is on its way to its model value.
  bool isAnimating() const;
  // Where the node's animations paint, in the tree's coordinates, with room
  // for a stroke and swept round each turn above it; none while its frame
  // moves (it may come out from under what covers it now).
  std::optional<Rect> animatedArea() const;
  // What of the node's own view animates besides its frame.
  enum class PaintKind { unknown, none, opacity, rotation, color, trim };
  // How far the region outside the safe area reaches into this frame's
  // edges (zero where the frame does not touch it).
  const EdgeInsets& safeAreaInsets() const { return safeAreaInsets_; }

  // Layout, for view implementations. Sizes are cached per layout pass.
  Size sizeThatFits(ProposedSize proposal, LayoutContext& context);
  void place(Rect frame, EdgeInsets safeAreaInsets, LayoutContext& context);
  // Places a child: it reaches into the safe-area insets of this node on the
  // edges it touches.
  void placeChild(Node& child, Rect frame, LayoutContext& context) const;
  double guide(HorizontalAlignment guide, Size size, LayoutContext& context);
  double guide(VerticalAlignment guide, Size size, LayoutContext& context);

  // Data of the view kind that outlives an evaluation (a button's pressed
  // state, a scroll offset). One type per view kind.
  template <class T>
  T& retained() {
    if (!retained_) retained_ = std::make_shared<T>();
    return *static_cast<T*>(retained_.get());
  }
  bool hasRetained() const { return retained_ != nullptr; }

  // For the evaluation.
  void setView(View view) { view_ = std::move(view); }
  void setEnvironment(EnvironmentValues environment);
  std::vector<std::unique_ptr<Node>>& mutableChildren() { return children_; }
  Node* child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  // The slots of a component's hooks, in call order.
  struct Hook {
    const std::type_info* type;
    std::shared_ptr<void> value;
  };
  std::vector<Hook>& hooks() { return hooks_; }
  std::uint64_t evaluatedPass = 0;
  // The animation of the change it was evaluated under in evaluatedPass.
  std::optional<Animation> evaluatedAnimation;

 private:
  std::string key_;
  View view_;
  Node* parent_;
  ViewTree& tree_;
  std::shared_ptr<NodeLink> link_;
  EnvironmentValues environment_;
  EnvironmentValues childEnvironment_;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<Hook> hooks_;
  std::shared_ptr<void> retained_;

  // Starts or stops the animations of what changed in a new placement.
  void animateChanges(const Rect& frame, LayoutContext& context);

  Rect frame_;
  EdgeInsets safeAreaInsets_;
  bool placed_ = false;
  PaintKind paintKind_ = PaintKind::unknown;
  std::vector<double> paintModel_;
  std::unique_ptr<AnimationTracks> tracks_;
  std::uint64_t cacheGeneration_ = 0;
  std::vector<std::pair<ProposedSize, Size>> sizeCache_;
};

}  // namespace platform::ui
