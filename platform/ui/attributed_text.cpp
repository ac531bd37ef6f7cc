/*
 * Joins styled runs into one text and finds the run under a point. The constructor gives the whole
 * text to the base class and notes each run's byte offset, plus spans for the painter. runAt()
 * goes the other way: it asks the measurer for the character at the point, then searches those
 * offsets.
 */
#include "platform/ui/attributed_text.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/ui/node.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {
namespace {

std::string joined(const std::vector<TextRun>& runs) {
  std::string text;
  for (const auto& run : runs) text += run.text;
  return text;
}

}  // namespace

View AttributedText(std::vector<TextRun> runs) {
  return View(std::make_shared<const AttributedTextImpl>(std::move(runs)));
}

// The base is built before runs_, so joined() reads the runs before they are moved away.
AttributedTextImpl::AttributedTextImpl(std::vector<TextRun> runs)
    : TextViewImpl(joined(runs), std::nullopt), runs_(std::move(runs)) {
  std::size_t at = 0;
  for (const auto& run : runs_) {
    starts_.push_back(at);
    const std::size_t end = at + run.text.size();
    // A run with only a link or only an underline colour gets no span.
    if (end > at && (run.color || run.underline))
      spans_.push_back({at, end, run.color, run.underline, run.underlineColor});
    at = end;
  }
}

bool AttributedTextImpl::hasLinks() const {
  return std::any_of(runs_.begin(), runs_.end(), [](const TextRun& run) { return run.link; });
}

const AttributedTextImpl* attributedText(const Node& node) {
  return dynamic_cast<const AttributedTextImpl*>(&node.impl());
}

// The result points into the node's view and is valid only as long as that view.
const TextRun* runAt(const Node& node, Point point) {
  const auto* text = attributedText(node);
  const Rect& frame = node.frame();
  if (!text || !frame.contains(point)) return nullptr;
  const auto& state = const_cast<Node&>(node).retained<TextViewImpl::TextState>();
  const auto index = node.tree().measurer().characterAt(state.text, state.style, frame.width,
                                                        {point.x - frame.x, point.y - frame.y});
  if (!index) return nullptr;
  // The last run that starts at or before the character; empty runs hold none.
  const auto& starts = text->starts();
  // Runs "Hi", "" and "there" start at 0, 2 and 2: for character 3 the distance is 3, so the third
  // run is tried first.
  for (auto run =
           std::distance(starts.begin(), std::upper_bound(starts.begin(), starts.end(), *index));
       run > 0; --run) {
    const TextRun& found = text->runs()[static_cast<std::size_t>(run - 1)];
    if (!found.text.empty()) return &found;
  }
  return nullptr;
}

}  // namespace platform::ui
