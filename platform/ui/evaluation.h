#pragma once
// One evaluation pass: runs bodies and reconciles the views they return with
// the nodes that exist, keeping a node (and its state) where key and view type
// stay the same. Used by view implementations to set their children.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/animation.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {

class ViewTree;

class Evaluation {
 public:
  Evaluation(ViewTree& tree, std::uint64_t pass) : tree_(tree), pass_(pass) {}

  ViewTree& tree() const { return tree_; }
  std::uint64_t pass() const { return pass_; }

  // Sets the node's environment from its parent's and runs its view's
  // evaluation, which evaluates every child again.
  void evaluate(Node& node);

  // One child.
  void setChild(Node& node, const View& view);
  // Children in order, keyed by position; groups, for-each and empty views
  // among them expand into their own children.
  void setChildren(Node& node, const std::vector<View>& views);
  // Children with keys of their own.
  void setKeyedChildren(Node& node, std::vector<KeyedView> views);
  void removeChildren(Node& node);
  // Adds one child at `index` among the node's children, evaluating only it
  // (lazy containers make their rows one by one).
  Node& insertChild(Node& node, std::size_t index, KeyedView view);

  // The animation changes of this evaluation are recorded with, if any.
  std::optional<Animation> animation;

 private:
  ViewTree& tree_;
  std::uint64_t pass_;
};

// Expands groups, for-each and empty views among `views` into keyed children.
std::vector<KeyedView> expandChildren(const std::vector<View>& views,
                                      const std::string& keyPrefix = "");

}  // namespace platform::ui
