#pragma once
// Paints a laid-out view tree with the painter: colours, shapes, text,
// images and symbols, with opacity, clips, rotations and scroll clipping.

#include <functional>

#include "platform/ui/node.h"
#include "platform/ui/render/painter.h"

namespace platform::ui {

// Asked before each node is painted; true when it painted the node itself
// (a mounted platform view at its place in the tree), which then paints
// neither its content nor its children.
using NodePaintHook = std::function<bool(const Node& node, Painter& painter)>;

void paintTree(const Node& root, Painter& painter, const NodePaintHook& hook = {});

}  // namespace platform::ui
