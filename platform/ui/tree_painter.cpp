#include "platform/ui/tree_painter.h"

#include <numbers>

#include "platform/ui/containers.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/image.h"
#include "platform/ui/interaction_modifiers.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/text_view.h"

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
      painter.fill(path, paint, shape->shape().trimmed());
    } else {
      painter.stroke(path, shape->style(), paint, shape->shape().trimmed());
    }
  } else if (dynamic_cast<const TextViewImpl*>(&impl)) {
    const auto& text = const_cast<Node&>(node).retained<TextViewImpl::TextState>();
    painter.drawText(text.text, text.style, frame, foreground(node));
  } else if (const auto* view = dynamic_cast<const ImageViewImpl*>(&impl)) {
    const Image& image = view->image();
    if (image.kind() == Image::Kind::system) {
      painter.drawSymbol(image.name(), frame, foreground(node));
    } else if (auto pixels = image.pixels()) {
      if (image.mode() == TemplateRenderingMode::template_) {
        painter.drawTemplateBitmap(*pixels, frame, foreground(node));
      } else {
        painter.drawBitmap(*pixels, frame);
      }
    }
  }
}

void paintNode(const Node& node, Painter& painter, const NodePaintHook& hook) {
  if (hook && hook(node, painter)) return;
  const ViewImpl& impl = node.impl();
  const Rect frame = node.presentationFrame();
  if (dynamic_cast<const OpacityModifier*>(&impl)) {
    painter.beginOpacityGroup(node.presentationOpacity());
    paintChildren(node, painter, hook);
    painter.endOpacityGroup();
    return;
  }
  const auto* clip = dynamic_cast<const HitTestingModifier*>(&impl);
  const bool clips = (clip && clip->kind() == HitTestingModifier::Kind::clip) ||
                     dynamic_cast<const ScrollViewImpl*>(&impl);
  const auto* rotation = dynamic_cast<const RotationModifier*>(&impl);
  if (clips || rotation) {
    painter.save();
    if (clips) painter.clip(clip && clip->shape() ? clip->shape()->path(frame) : Path::rect(frame));
    if (rotation) {
      painter.translate(frame.midX(), frame.midY());
      painter.rotate(node.presentationRotation() * std::numbers::pi / 180);
      painter.translate(-frame.midX(), -frame.midY());
    }
    paintChildren(node, painter, hook);
    painter.restore();
    return;
  }
  paintContent(node, painter);
  paintChildren(node, painter, hook);
}

}  // namespace

void paintTree(const Node& root, Painter& painter, const NodePaintHook& hook) {
  paintNode(root, painter, hook);
}

}  // namespace platform::ui
