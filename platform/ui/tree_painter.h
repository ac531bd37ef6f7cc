#pragma once
// Paints a laid-out view tree with the painter: colours, shapes, text,
// images and symbols, with opacity, clips, rotations and scroll clipping.

#include "platform/ui/node.h"
#include "platform/ui/render/painter.h"

namespace platform::ui {

void paintTree(const Node& root, Painter& painter);

}  // namespace platform::ui
