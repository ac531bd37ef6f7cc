#pragma once
// What a layout pass carries: the text measurer, the pass number (sizes are
// cached per pass) and the visible region for lazy content.

#include <cstdint>
#include <optional>

#include "platform/ui/geometry.h"
#include "platform/ui/text/text_measurer.h"

namespace platform::ui {

class ViewTree;
class Evaluation;

// The axis of the stack whose children are being measured: spacers stretch
// along it only.
enum class StackAxis { none, horizontal, vertical };

class LayoutContext {
 public:
  LayoutContext(ViewTree& tree, const TextMeasurer& measurer, std::uint64_t generation,
                Evaluation& evaluation)
      : tree_(tree), measurer_(measurer), generation_(generation), evaluation_(evaluation) {}

  ViewTree& tree() const { return tree_; }
  const TextMeasurer& measurer() const { return measurer_; }
  std::uint64_t generation() const { return generation_; }
  // Views whose content depends on their size (geometry readers, lazy
  // stacks) evaluate it during layout through this evaluation.
  Evaluation& evaluation() const { return evaluation_; }

  // The region of the tree shown by the innermost scroll view being laid out,
  // in the tree's coordinates; absent outside scroll views.
  std::optional<Rect> visibleRect;
  StackAxis stackAxis = StackAxis::none;

 private:
  ViewTree& tree_;
  const TextMeasurer& measurer_;
  std::uint64_t generation_;
  Evaluation& evaluation_;
};

}  // namespace platform::ui
