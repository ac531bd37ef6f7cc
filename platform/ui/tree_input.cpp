#include "platform/ui/tree_input.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/attributed_text.h"
#include "platform/ui/containers.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/image.h"
#include "platform/ui/interaction_modifiers.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/screen_updates.h"
#include "platform/ui/text.h"
#include "platform/ui/text/text_editing.h"

namespace platform::ui {
namespace {

bool paints(const Node& node) {
  const ViewImpl& impl = node.impl();
  if (const auto* color = dynamic_cast<const ColorViewImpl*>(&impl))
    return color->color().alpha > 0;
  return isText(node) || dynamic_cast<const ImageViewImpl*>(&impl) ||
         dynamic_cast<const ShapeViewImpl*>(&impl) || dynamic_cast<const TextFieldImpl*>(&impl);
}

const HitTestingModifier* hitTesting(const Node& node) {
  return dynamic_cast<const HitTestingModifier*>(&node.impl());
}

bool takesNoHits(const Node& node) {
  const auto* testing = hitTesting(node);
  return testing && testing->kind() == HitTestingModifier::Kind::allowsHitTesting &&
         !testing->enabled();
}

bool isScrollView(const Node& node) {
  return dynamic_cast<const ScrollViewImpl*>(&node.impl()) != nullptr;
}

// Whether the field's line scrolls or is scrolled: its line, as last laid
// out, is wider than the field with the caret's half width. A line that fits
// needs no layout when only the caret moves.
bool mayScroll(Node& field) {
  const Node* line = field.child(0);
  return field.retained<TextFieldImpl::Editing>().scroll != 0 ||
         (line && line->frame().width + 1 > field.frame().width);
}

bool clipsOut(const Node& node, Point point) {
  const auto* testing = hitTesting(node);
  // A text field shows its scrolled line only within its frame.
  const bool clips = (testing && testing->kind() == HitTestingModifier::Kind::clip) ||
                     isScrollView(node) || dynamic_cast<const TextFieldImpl*>(&node.impl());
  return clips && !node.frame().contains(point);
}

// Topmost first; a background lies below its content.
std::vector<Node*> topFirst(const Node& node) {
  std::vector<Node*> order;
  for (const auto& child : node.children()) order.insert(order.begin(), child.get());
  const auto* decoration = dynamic_cast<const DecorationModifier*>(&node.impl());
  if (decoration && decoration->layer() == DecorationModifier::Layer::background)
    std::reverse(order.begin(), order.end());
  return order;
}

bool takesTaps(const Node& node) {
  const ViewImpl& impl = node.impl();
  if (dynamic_cast<const ButtonImpl*>(&impl) || dynamic_cast<const TextFieldImpl*>(&impl))
    return true;
  const auto* gesture = dynamic_cast<const GestureModifier*>(&impl);
  return gesture && gesture->tap();
}

// A control that takes a tap there, or a link of a text.
bool takesTapAt(const Node& node, Point point) {
  if (takesTaps(node)) return true;
  const TextRun* run = runAt(node, point);
  return run && run->link;
}

bool enabled(const Node& node) {
  return node.environment().get<IsEnabledKey>();
}

Node* alive(const std::shared_ptr<NodeLink>& link) {
  return link ? link->node : nullptr;
}

const DragGesture* dragOf(const Node& node) {
  const auto* gesture = dynamic_cast<const GestureModifier*>(&node.impl());
  return gesture && gesture->drag() ? &*gesture->drag() : nullptr;
}

double distance(Point from, Point to) {
  return std::hypot(to.x - from.x, to.y - from.y);
}

}  // namespace

Node* hitTest(Node& node, Point point) {
  if (takesNoHits(node) || clipsOut(node, point)) return nullptr;
  for (Node* child : topFirst(node)) {
    if (Node* found = hitTest(*child, point)) return found;
  }
  const auto* testing = hitTesting(node);
  if (testing && testing->kind() == HitTestingModifier::Kind::contentShape &&
      node.frame().contains(point))
    return &node;
  if (paints(node) && node.frame().contains(point)) return &node;
  // A scroll view is under the pointer wherever it shows, between its rows
  // and past its content too, as a desktop's scrolled window is: else what
  // lies behind it (the screen's background) takes the wheel or the touch.
  if (isScrollView(node) && node.frame().contains(point)) return &node;
  return nullptr;
}

Node* tapTarget(Node& root, Point point) {
  for (Node* node = hitTest(root, point); node != nullptr; node = node->parent()) {
    if (takesTapAt(*node, point)) return node;
  }
  return nullptr;
}

Node* firstTextField(Node& node) {
  if (dynamic_cast<const TextFieldImpl*>(&node.impl())) return &node;
  for (const auto& child : node.children()) {
    if (Node* found = firstTextField(*child)) return found;
  }
  return nullptr;
}

Node* controlOf(Node& node) {
  if (takesTaps(node)) return &node;
  for (Node* inner = &node; dynamic_cast<const Modifier*>(&inner->impl()) && inner->child(0);) {
    inner = inner->child(0);
    if (takesTaps(*inner)) return inner;
  }
  for (Node* outer = node.parent(); outer && dynamic_cast<const Modifier*>(&outer->impl());
       outer = outer->parent()) {
    if (takesTaps(*outer)) return outer;
  }
  return nullptr;
}

bool TreeInput::pointer(ViewTree& tree, const PointerEvent& event) {
  auto keep = tree.shared_from_this();
  bool taken = true;
  switch (event.phase) {
    case PointerPhase::down:
      // A down in the middle of a touch: the earlier one never ended.
      if (touch_) end(tree, true);
      down(tree, event.location, event.timestamp);
      taken = touch_.has_value();
      break;
    case PointerPhase::move:
      if (!touch_) return false;
      move(event.location, event.timestamp);
      break;
    case PointerPhase::up:
    case PointerPhase::cancel:
      if (!touch_) return false;
      // Lifting where it last was moves nothing, but a rest slows it down.
      if (event.phase == PointerPhase::up && event.location != touch_->last) {
        move(event.location, event.timestamp);
      } else if (event.phase == PointerPhase::up) {
        touch_->velocity.add(event.location, event.timestamp);
      }
      end(tree, event.phase == PointerPhase::cancel);
      break;
  }
  tree.update();
  return taken;
}

void TreeInput::down(ViewTree& tree, Point location, std::chrono::nanoseconds timestamp) {
  Node* root = tree.root();
  Node* hit = root ? hitTest(*root, location) : nullptr;
  if (!hit) return;
  Touch touch;
  touch.start = touch.last = location;
  touch.velocity.add(location, timestamp);
  for (Node* node = hit; node != nullptr; node = node->parent()) {
    if (!touch.tapTarget && takesTapAt(*node, location)) touch.tapTarget = node->link();
    if (dragOf(*node) && enabled(*node)) touch.drags.push_back({node->link()});
    if (!touch.scrollView && isScrollView(*node)) {
      touch.scrollView = node->link();
      touch.scrollStart = ScrollViewImpl::offset(*node);
    }
  }
  // Touching anything but the focused field ends its editing.
  Node* target = alive(touch.tapTarget);
  if (tree.keyboardFocus() && tree.keyboardFocus() != target) focus(tree, nullptr);
  touch_ = std::move(touch);
  acted_ = dragged_ = false;
  if (target && enabled(*target) && dynamic_cast<const ButtonImpl*>(&target->impl())) {
    touch_->pressed = target->link();
    setPressed(true);
  }
}

bool TreeInput::usesTouch() const {
  if (!touch_) return false;
  if (touch_->tapTarget || !touch_->drags.empty()) return true;
  const Node* scrollView = alive(touch_->scrollView);
  return scrollView && ScrollViewImpl::maximumOffset(*scrollView) != Point{};
}

void TreeInput::move(Point location, std::chrono::nanoseconds timestamp) {
  Touch& touch = *touch_;
  touch.velocity.add(location, timestamp);
  touch.last = location;
  const double moved = distance(touch.start, location);
  if (moved >= kTapSlop) touch.moved = true;
  const Point velocity = touch.velocity.velocity();
  const DragValue value{touch.start,
                        location,
                        {location.x - touch.start.x, location.y - touch.start.y},
                        {velocity.x, velocity.y}};
  for (auto& drag : touch.drags) {
    Node* node = alive(drag.node);
    const DragGesture* gesture = node ? dragOf(*node) : nullptr;
    if (!gesture) continue;
    // Once the touch scrolls, it is no drag.
    if (!drag.began && !touch.scrolling && moved >= gesture->minimumDistance) {
      drag.began = true;
      giveUpTap();
    }
    if (drag.began && gesture->onChanged) gesture->onChanged(value);
  }
  if (Node* scrollView = alive(touch.scrollView);
      scrollView && !dragging() && (touch.scrolling || touch.moved)) {
    if (!touch.scrolling) {
      touch.scrolling = true;
      giveUpTap();
    }
    const bool vertical =
        dynamic_cast<const ScrollViewImpl&>(scrollView->impl()).axis() == Axis::vertical;
    Point offset = touch.scrollStart;
    if (vertical) {
      offset.y -= location.y - touch.start.y;
    } else {
      offset.x -= location.x - touch.start.x;
    }
    ScrollViewImpl::scrollTo(*scrollView, offset);
    scrollView->tree().setNeedsLayout();
    setNeedsDisplay();
  }
  // A pressed button shows it only while the touch is inside.
  if (Node* button = alive(touch.pressed)) setPressed(button->frame().contains(location));
}

void TreeInput::end(ViewTree& tree, bool cancelled) {
  Touch touch = std::move(*touch_);
  touch_.reset();
  if (Node* button = alive(touch.pressed)) {
    button->retained<ButtonImpl::Pressed>().pressed = false;
    tree.invalidate(button->link());
  }
  const Point velocity = cancelled ? Point{} : touch.velocity.velocity();
  const DragValue value{touch.start,
                        touch.last,
                        {touch.last.x - touch.start.x, touch.last.y - touch.start.y},
                        {velocity.x, velocity.y}};
  bool acted = false;
  // A cancelled drag still ends, so that views following it settle.
  for (const auto& drag : touch.drags) {
    Node* node = alive(drag.node);
    const DragGesture* gesture = node ? dragOf(*node) : nullptr;
    if (!drag.began || !gesture) continue;
    if (gesture->onEnded) gesture->onEnded(value);
    acted = true;
  }
  Node* target = alive(touch.tapTarget);
  if (!cancelled && target && target->frame().contains(touch.last)) {
    if (dynamic_cast<const TextFieldImpl*>(&target->impl())) {
      focus(tree, target);
    } else if (dynamic_cast<const ButtonImpl*>(&target->impl()) || !touch.moved) {
      // A tap gesture or a link takes only a touch that stayed put; the link
      // is the one under the finger when it lifts.
      const TextRun* run = runAt(*target, touch.last);
      acted = activate(tree, *target, run ? run->link : std::nullopt);
    }
  }
  acted_ = acted;
  dragged_ = touch.scrolling || std::any_of(touch.drags.begin(), touch.drags.end(),
                                            [](const Drag& drag) { return drag.began; });
  setNeedsDisplay();
}

void TreeInput::giveUpTap() {
  setPressed(false);
  touch_->pressed.reset();
  touch_->tapTarget.reset();
}

void TreeInput::setPressed(bool pressed) {
  Node* button = alive(touch_->pressed);
  if (!button) return;
  auto& state = button->retained<ButtonImpl::Pressed>();
  if (state.pressed == pressed) return;
  state.pressed = pressed;
  button->tree().invalidate(button->link());
}

bool TreeInput::dragging() const {
  return std::any_of(touch_->drags.begin(), touch_->drags.end(),
                     [](const Drag& drag) { return drag.began; });
}

bool TreeInput::scroll(ViewTree& tree, const ScrollEvent& event) {
  auto keep = tree.shared_from_this();
  Node* root = tree.root();
  if (!root) return false;
  Node* hit = hitTest(*root, event.location);
  // Each axis on its own: a vertical swipe drifting sideways over a carousel
  // in a list moves the list by its vertical part, the carousel by the drift.
  bool moved = false;
  for (const Axis axis : {Axis::horizontal, Axis::vertical}) {
    const double delta = axis == Axis::vertical ? event.deltaY : event.deltaX;
    if (delta == 0) continue;
    for (Node* node = hit; node != nullptr; node = node->parent()) {
      const auto* scroll = dynamic_cast<const ScrollViewImpl*>(&node->impl());
      if (!scroll || scroll->axis() != axis) continue;
      const Point before = ScrollViewImpl::offset(*node);
      Point wanted = before;
      (axis == Axis::vertical ? wanted.y : wanted.x) += delta;
      ScrollViewImpl::scrollTo(*node, wanted);
      if (ScrollViewImpl::offset(*node) == before) continue;
      moved = true;
      break;
    }
  }
  if (!moved) return false;
  tree.setNeedsLayout();
  tree.update();
  setNeedsDisplay();
  return true;
}

bool TreeInput::activate(ViewTree& tree, Node& control, const std::optional<std::string>& link) {
  if (!enabled(control)) return false;
  const ViewImpl& impl = control.impl();
  if (const auto* button = dynamic_cast<const ButtonImpl*>(&impl)) {
    if (button->action()) button->action()();
    return true;
  }
  if (dynamic_cast<const TextFieldImpl*>(&impl)) return focus(tree, &control);
  if (const auto* gesture = dynamic_cast<const GestureModifier*>(&impl);
      gesture && gesture->tap()) {
    gesture->tap()();
    return true;
  }
  if (!link) return false;
  // The action decides what opening means (the default hands http and https
  // to the desktop).
  const OpenURLAction open = control.environment().get<OpenURLKey>();
  open(*link);
  return true;
}

bool TreeInput::focus(ViewTree& tree, Node* field) {
  if (!field) {
    if (!tree.keyboardFocus()) return true;
    tree.setKeyboardFocus(nullptr);
    setNeedsDisplay();
    return true;
  }
  if (!dynamic_cast<const TextFieldImpl*>(&field->impl()) || !enabled(*field)) return false;
  // The line scrolls to show the caret.
  if (mayScroll(*field)) tree.setNeedsLayout();
  field->retained<TextFieldImpl::Editing>() = {};
  tree.setKeyboardFocus(field);
  setNeedsDisplay();
  return true;
}

bool TreeInput::text(ViewTree& tree, const TextInputEvent& event) {
  auto keep = tree.shared_from_this();
  Node* field = tree.keyboardFocus();
  if (!field || !enabled(*field)) return false;
  if (event.kind == TextInputKind::commit) {
    focus(tree, nullptr);
    return true;
  }
  const auto& binding = dynamic_cast<const TextFieldImpl&>(field->impl()).text();
  const std::string before = binding.get();
  const TextEditingState edited =
      applyTextInput({before, TextFieldImpl::caret(*field), TextFieldImpl::anchor(*field)}, event);
  // At the end the caret follows the end when the text changes elsewhere.
  auto& editing = field->retained<TextFieldImpl::Editing>();
  editing.caret = edited.caret == edited.text.size() ? std::string::npos : edited.caret;
  editing.anchor = edited.hasSelection() ? edited.anchor : std::string::npos;
  // The line scrolls to show the caret where it went.
  if (edited.text != before || mayScroll(*field)) tree.setNeedsLayout();
  if (edited.text != before) binding.set(edited.text);
  tree.update();
  setNeedsDisplay();
  return true;
}

std::string TreeInput::selectedText(ViewTree& tree) {
  Node* field = tree.keyboardFocus();
  if (!field || !enabled(*field)) return {};
  const std::string text = dynamic_cast<const TextFieldImpl&>(field->impl()).text().get();
  return TextEditingState{text, TextFieldImpl::caret(*field), TextFieldImpl::anchor(*field)}
      .selectedText();
}

}  // namespace platform::ui
