#pragma once
// Helpers the view tests share: trees on a virtual clock that measure text
// with the fixed-advance measurer ("Hello" at 20 points: 50 x 24).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/text/fixed_advance_measurer.h"
#include "platform/ui/view_tree.h"
#include "platform/ui/virtual_clock.h"

namespace platform::ui::testing {

inline std::shared_ptr<FixedAdvanceMeasurer> stepMeasurer() {
  return std::make_shared<FixedAdvanceMeasurer>();
}

// A tree of the given size on a virtual clock, with no safe-area insets.
struct TestTree {
  std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
  std::shared_ptr<ViewTree> tree;

  explicit TestTree(View root, Size size = {390, 844}, EdgeInsets safeArea = {}) {
    ViewTree::Options options;
    options.size = size;
    options.safeAreaInsets = safeArea;
    options.measurer = stepMeasurer();
    options.clock = clock;
    tree = ViewTree::make(std::move(root), std::move(options));
  }
  Node& root() const { return *tree->root(); }
  // Advances the clock, then lets the tree catch up.
  void advance(std::chrono::nanoseconds duration) {
    clock->advance(duration);
    tree->update();
  }
};

// The nodes at or below `node`, in tree order, whose type name is `type`.
inline std::vector<Node*> findAll(Node& node, std::string_view type) {
  std::vector<Node*> found;
  if (node.typeName() == type) found.push_back(&node);
  for (const auto& child : node.children()) {
    auto below = findAll(*child, type);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}
inline Node* findFirst(Node& node, std::string_view type) {
  auto found = findAll(node, type);
  return found.empty() ? nullptr : found.front();
}

}  // namespace platform::ui::testing
