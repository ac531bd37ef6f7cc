#pragma once
// Helpers the view tests share: a measurer whose numbers follow from the
// text alone, and a tree on a virtual clock.
//
// The measurer: every character advances 0.5 x size, a line is 1.2 x size
// tall, the first baseline lies 0.95 x size below the top; lines wrap at
// spaces and a word wider than a line breaks between characters. So "Hello"
// at 20 points measures 50 x 24 (ASCII text only).

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/text/text_measurer.h"
#include "platform/ui/view_tree.h"
#include "platform/ui/virtual_clock.h"

namespace platform::ui::testing {

class StepMeasurer final : public TextMeasurer {
 public:
  TextMetrics measure(std::string_view text, const TextStyle& style,
                      std::optional<double> maxWidth) const override {
    if (text.empty()) return {};
    const double advance = 0.5 * style.size;
    int lines = 0;
    double widest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      measureParagraph(text.substr(start, end - start), advance, maxWidth, lines, widest);
      start = end + 1;
    }
    return {widest, lines * 1.2 * style.size, 0.95 * style.size};
  }

 private:
  static void measureParagraph(std::string_view paragraph, double advance, std::optional<double> maxWidth,
                               int& lines, double& widest) {
    const double limit = maxWidth && std::isfinite(*maxWidth) ? std::max(*maxWidth, 0.0) : INFINITY;
    double line = -1;  // -1: nothing on the line yet
    auto newLine = [&] {
      ++lines;
      line = -1;
    };
    newLine();
    std::size_t position = 0;
    while (position <= paragraph.size()) {
      const std::size_t end = std::min(paragraph.find(' ', position), paragraph.size());
      double word = static_cast<double>(end - position) * advance;
      if (line >= 0 && line + advance + word > limit) newLine();
      if (line < 0) {
        // A word wider than the line breaks between characters.
        const double perLine = std::max(advance, std::floor(limit / advance) * advance);
        while (word > perLine) {
          widest = std::max(widest, perLine);
          word -= perLine;
          newLine();
        }
        line = word;
      } else {
        line += advance + word;
      }
      widest = std::max(widest, line);
      position = end + 1;
    }
  }
};

inline std::shared_ptr<StepMeasurer> stepMeasurer() {
  return std::make_shared<StepMeasurer>();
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
