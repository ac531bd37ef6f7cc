#include "platform/ui/tree_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/attributed_text.h"
#include "platform/ui/containers.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/image.h"
#include "platform/ui/interaction_modifiers.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {
namespace {

Color foreground(const Node& node) {
  const auto& environment = node.environment();
  return environment.get<ForegroundColorKey>().value_or(
      primaryColor(environment.get<ColorSchemeKey>()));
}

void paintNode(const Node& node, Painter& painter, const NodePaintHook& hook);

void paintChildren(const Node& node, Painter& painter, const NodePaintHook& hook) {
  const auto* decoration = dynamic_cast<const DecorationModifier*>(&node.impl());
  if (decoration && decoration->layer() == DecorationModifier::Layer::background) {
    // The background lies below the content.
    for (auto it = node.children().rbegin(); it != node.children().rend(); ++it)
      paintNode(**it, painter, hook);
    return;
  }
  for (const auto& child : node.children()) paintNode(*child, painter, hook);
}

void paintContent(const Node& node, Painter& painter) {
  const ViewImpl& impl = node.impl();
  const Rect frame = node.presentationFrame();
  if (dynamic_cast<const ColorViewImpl*>(&impl)) {
    painter.fill(Path::rect(frame), node.presentationColor());
  } else if (const auto* shape = dynamic_cast<const ShapeViewImpl*>(&impl)) {
    const Color paint = shape->color().value_or(foreground(node));
    const Path path = shape->path(frame);
    if (shape->paint() == ShapeViewImpl::Paint::fill) {
      painter.fill(path, paint, node.presentationTrim());
    } else {
      painter.stroke(path, shape->style(), paint, node.presentationTrim());
    }
  } else if (dynamic_cast<const TextViewImpl*>(&impl)) {
    const auto& text = const_cast<Node&>(node).retained<TextViewImpl::TextState>();
    if (const auto* attributed = attributedText(node)) {
      painter.drawText(text.text, text.style, frame, foreground(node), attributed->spans());
    } else {
      painter.drawText(text.text, text.style, frame, foreground(node));
    }
  } else if (const auto* view = dynamic_cast<const ImageViewImpl*>(&impl)) {
    const Image& image = view->image();
    if (image.kind() == Image::Kind::system) {
      painter.drawSymbol(image.name(), frame, foreground(node));
    } else if (auto pixels = image.pixels(painter.scale())) {
      if (image.mode() == TemplateRenderingMode::template_) {
        painter.drawTemplateBitmap(*pixels, frame, foreground(node));
      } else {
        painter.drawBitmap(*pixels, frame);
      }
    }
  }
}

// The line a text field shows (its text, or the placeholder under its
// colour) while it has keyboard focus and is enabled; nullptr otherwise.
const Node* editedLine(const Node& node) {
  if (node.tree().keyboardFocus() != &node || !node.environment().get<IsEnabledKey>())
    return nullptr;
  return TextFieldImpl::line(node);
}

// Where a byte offset of the field's text lies in the tree, as painted.
double offsetX(const Node& field, const Node& line, std::size_t offset) {
  return line.presentationFrame().x + TextFieldImpl::advanceTo(field, offset);
}

// The selection of the field with keyboard focus, behind its text.
void paintSelection(const Node& node, Painter& painter) {
  const Node* line = editedLine(node);
  if (!line) return;
  auto& field = const_cast<Node&>(node);
  const std::size_t caret = TextFieldImpl::caret(field);
  const std::size_t anchor = TextFieldImpl::anchor(field);
  if (caret == anchor) return;
  const double start = offsetX(node, *line, std::min(caret, anchor));
  const double end = offsetX(node, *line, std::max(caret, anchor));
  const Rect frame = line->presentationFrame();
  painter.fill(Path::rect({start, frame.y, end - start, frame.height}),
               selectionColor(node.environment().get<ColorSchemeKey>()));
}

// Where typing goes in the field with keyboard focus: a thin bar in the
// accent colour, as tall as the line, after the text before the caret.
void paintCaret(const Node& node, Painter& painter) {
  const Node* line = editedLine(node);
  if (!line) return;
  const std::string text = static_cast<const TextFieldImpl&>(node.impl()).text().get();
  const Rect frame = line->presentationFrame();
  const Rect field = node.presentationFrame();
  // While empty the line is the placeholder: the caret stands before it.
  const double x =
      text.empty() ? frame.x : offsetX(node, *line, TextFieldImpl::caret(const_cast<Node&>(node)));
  constexpr double kCaretWidth = 2;
  // Centred on the position, but never out of the field's leading edge.
  const double left = std::max(x - kCaretWidth / 2, field.x);
  // An empty placeholder has no height: the field is one line high.
  const Rect lineBox = frame.height > 0 ? frame : field;
  painter.fill(Path::rect({left, lineBox.y, kCaretWidth, lineBox.height}),
               accentColor(node.environment().get<ColorSchemeKey>()));
}

// A text field shows its line, selection and caret within its frame only:
// a long line scrolls under its edges.
void paintTextField(const Node& node, Painter& painter, const NodePaintHook& hook) {
  painter.save();
  painter.clip(Path::rect(node.presentationFrame()));
  paintSelection(node, painter);
  paintChildren(node, painter, hook);
  paintCaret(node, painter);
  painter.restore();
}

// What a node clips its children to: a scroll view its frame, a clip
// modifier its shape.
std::optional<NodeClip> clipOf(const Node& node) {
  const ViewImpl& impl = node.impl();
  const auto* clip = dynamic_cast<const HitTestingModifier*>(&impl);
  const bool clips = (clip && clip->kind() == HitTestingModifier::Kind::clip) ||
                     dynamic_cast<const ScrollViewImpl*>(&impl);
  if (!clips) return std::nullopt;
  const Rect frame = node.presentationFrame();
  return NodeClip{frame, clip && clip->shape() ? clip->shape()->path(frame) : Path::rect(frame)};
}

void paintNode(const Node& node, Painter& painter, const NodePaintHook& hook) {
  if (hook && hook(node, painter)) return;
  const ViewImpl& impl = node.impl();
  const Rect frame = node.presentationFrame();
  if (dynamic_cast<const OpacityModifier*>(&impl)) {
    // A layer costs a cleared image the size of the clip: nothing of a
    // fully transparent subtree shows, and an opaque one shows as drawn.
    const double opacity = node.presentationOpacity();
    if (opacity <= 0) return;
    if (opacity >= 1) {
      paintChildren(node, painter, hook);
      return;
    }
    painter.beginOpacityGroup(opacity);
    paintChildren(node, painter, hook);
    painter.endOpacityGroup();
    return;
  }
  const auto clip = clipOf(node);
  const auto* rotation = dynamic_cast<const RotationModifier*>(&impl);
  if (clip || rotation) {
    painter.save();
    if (clip) painter.clip(clip->path);
    if (rotation) {
      painter.translate(frame.midX(), frame.midY());
      painter.rotate(node.presentationRotation() * std::numbers::pi / 180);
      painter.translate(-frame.midX(), -frame.midY());
    }
    paintChildren(node, painter, hook);
    painter.restore();
    return;
  }
  if (dynamic_cast<const TextFieldImpl*>(&impl)) {
    paintTextField(node, painter, hook);
    return;
  }
  paintContent(node, painter);
  paintChildren(node, painter, hook);
}

}  // namespace

std::vector<NodeClip> clipsAbove(const Node& node) {
  std::vector<NodeClip> clips;
  for (const Node* above = node.parent(); above != nullptr; above = above->parent()) {
    if (auto clip = clipOf(*above)) clips.push_back(std::move(*clip));
  }
  std::reverse(clips.begin(), clips.end());
  return clips;
}

void paintTree(const Node& root, Painter& painter, const NodePaintHook& hook) {
  paintNode(root, painter, hook);
}

bool paintsOpaquely(const Node& node, const Rect& area) {
  // What moves covers nothing for sure.
  if (node.isAnimating()) return false;
  const ViewImpl& impl = node.impl();
  if (dynamic_cast<const OpacityModifier*>(&impl) && node.presentationOpacity() < 1) return false;
  if (dynamic_cast<const RotationModifier*>(&impl) &&
      std::fmod(node.presentationRotation(), 360) != 0)
    return false;
  if (const auto* clip = dynamic_cast<const HitTestingModifier*>(&impl);
      clip && clip->kind() == HitTestingModifier::Kind::clip) {
    // A shape leaves out its corners.
    if (clip->shape() || !node.frame().contains(area)) return false;
  }
  if ((dynamic_cast<const ScrollViewImpl*>(&impl) || dynamic_cast<const TextFieldImpl*>(&impl)) &&
      !node.frame().contains(area))
    return false;
  if (dynamic_cast<const ColorViewImpl*>(&impl) && node.presentationColor().alpha >= 1 &&
      node.frame().contains(area))
    return true;
  return std::ranges::any_of(node.children(),
                             [&](const auto& child) { return paintsOpaquely(*child, area); });
}

}  // namespace platform::ui
