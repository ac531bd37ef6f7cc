#pragma once
// Paints a laid-out view tree with the painter: colours, shapes, text,
// images and symbols, with opacity, clips, rotations and scroll clipping.

#include <functional>
#include <vector>

#include "platform/ui/node.h"
#include "platform/ui/render/painter.h"

namespace platform::ui {

// Asked before each node is painted; true when it painted the node itself
// (a mounted platform view at its place in the tree), which then paints
// neither its content nor its children.
using NodePaintHook = std::function<bool(const Node& node, Painter& painter)>;

void paintTree(const Node& root, Painter& painter, const NodePaintHook& hook = {});

// A clip painting sets around a node's children, in the tree's coordinates:
// a scroll view's frame, a clip shape's outline (and the frame it fills).
struct NodeClip {
  Rect frame;
  Path path;
};

// The clips painting sets around a node (those of the scroll views and clip
// shapes above it), outermost first: what is drawn over the tree at the node
// (the keyboard focus's ring) is cut where the node is.
std::vector<NodeClip> clipsAbove(const Node& node);

// Whether painting the tree covers every point of `area` (the tree's
// coordinates) with an opaque colour: a colour view at rest that holds the
// area, with nothing above it that fades, turns or clips it away (what it
// covers then never shows, however it moves).
bool paintsOpaquely(const Node& root, const Rect& area);

}  // namespace platform::ui
