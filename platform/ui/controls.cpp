/*
 * Builds the child views of buttons and text fields, and wraps views in gesture, hit-testing and
 * button-style modifiers. A button passes its label and pressed state to the style found in the
 * environment. A text field shows its text or placeholder as a single child, which layout measures
 * without a width limit and places shifted by a scroll offset. That offset, the caret and the
 * selection anchor live in the node's retained Editing, so they outlast the TextFieldImpl values
 * that come and go with evaluation.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/environment_keys.h"
#include "platform/ui/evaluation.h"
#include "platform/ui/interaction_modifiers.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/node.h"
#include "platform/ui/text.h"
#include "platform/ui/text/text_editing.h"
#include "platform/ui/text_view.h"
#include "platform/ui/view_tree.h"

namespace platform::ui {

ButtonStyle ButtonStyle::automatic() {
  return {[](const ButtonStyleConfiguration& configuration) {
    const Color tint = configuration.isEnabled ? accentColor(configuration.colorScheme)
                                               : Color{0.56, 0.56, 0.58, 1};
    // Written around the label, so a foreground colour set inside the label is nearer to its text
    // and wins over the tint.
    return configuration.label.foregroundColor(tint).opacity(configuration.isPressed ? 0.25 : 1);
  }};
}

ButtonStyle ButtonStyle::plain() {
  return {[](const ButtonStyleConfiguration& configuration) {
    return configuration.label.opacity(configuration.isPressed ? 0.5 : 1);
  }};
}

View Button(std::function<void()> action, View label) {
  return View(std::make_shared<const ButtonImpl>(std::move(action), std::move(label)));
}

View Button(std::string title, std::function<void()> action) {
  return Button(std::move(action), Text(std::move(title)));
}

void ButtonImpl::evaluate(Node& node, Evaluation& evaluation) const {
  const auto& environment = node.environment();
  // Pressed belongs to the node, not to this const implementation. The style sees a change to it
  // only at the next evaluation.
  ButtonStyleConfiguration configuration{label_, node.retained<Pressed>().pressed,
                                         environment.get<IsEnabledKey>(),
                                         environment.get<ColorSchemeKey>()};
  evaluation.setChild(node, environment.get<ButtonStyleKey>().makeBody(configuration));
}

View TextField(std::string placeholder, Binding<std::string> text) {
  return View(std::make_shared<const TextFieldImpl>(std::move(placeholder), std::move(text)));
}

void TextFieldImpl::evaluate(Node& node, Evaluation& evaluation) const {
  const std::string value = text_.get();
  // The placeholder is grey; the text takes the foreground colour.
  View shown =
      value.empty() ? Text(placeholder_).foregroundColor(Color{0.56, 0.56, 0.58, 1}) : Text(value);
  evaluation.setChild(node, shown);
}

std::size_t TextFieldImpl::caret(Node& node) {
  const auto& impl = dynamic_cast<const TextFieldImpl&>(node.impl());
  // The text may have changed under the caret: back to a character's start.
  return characterStartAtOrBefore(impl.text().get(), node.retained<Editing>().caret);
}

std::size_t TextFieldImpl::anchor(Node& node) {
  const std::size_t anchor = node.retained<Editing>().anchor;
  // For the anchor npos means no selection, while for the caret it means the end. Returning the
  // caret makes the selected range empty.
  if (anchor == std::string::npos) return caret(node);
  const auto& impl = dynamic_cast<const TextFieldImpl&>(node.impl());
  return characterStartAtOrBefore(impl.text().get(), anchor);
}

Size TextFieldImpl::sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const {
  Node* child = node.child(0);
  // Without a width limit this is the natural width of the whole line, however narrow the field
  // is.
  const Size text = child ? child->sizeThatFits({std::nullopt, proposal.height}, context) : Size{};
  // One line high even when empty.
  const auto& environment = node.environment();
  const TextStyle style =
      environment.get<FontKey>().textStyle(environment.get<DynamicTypeSizeKey>());
  const double lineHeight = context.measurer().measure("X", style, std::nullopt).height;
  // An absent or infinite offer falls back to the text's own width. Offered 200 points, the field
  // is 200 wide for a short text and a long one alike.
  const double width =
      proposal.width && std::isfinite(*proposal.width) ? *proposal.width : text.width;
  return {width, std::max(text.height, lineHeight)};
}

// Follows first children only, because modifiers such as the placeholder's foreground colour put
// nodes between the field and its text.
const Node* TextFieldImpl::line(const Node& node) {
  const Node* line = node.child(0);
  while (line && !dynamic_cast<const TextViewImpl*>(&line->impl())) line = line->child(0);
  return line;
}

// Measures the bytes of the bound text before the offset: in UTF-8 "héllo", offset 3 measures
// "hé". The offset must lie on a character boundary or it would cut a character; one past the end
// measures the whole text.
double TextFieldImpl::advanceTo(const Node& node, std::size_t offset) {
  const Node* shown = line(node);
  if (!shown || offset == 0) return 0;
  const auto& impl = dynamic_cast<const TextFieldImpl&>(node.impl());
  const auto& style = const_cast<Node*>(shown)->retained<TextViewImpl::TextState>().style;
  const std::string text = impl.text().get();
  return node.tree()
      .measurer()
      .measure(std::string_view(text).substr(0, offset), style, std::nullopt)
      .width;
}

namespace {

// How far a line `width` wide scrolls in the field: never past its end, and
// while the field is edited, so that the whole caret stands inside (half its
// width on either side of its position). Moves only as far as the caret needs,
// so the caret walks across the field before the text moves.
double scrollOffset(Node& field, double width) {
  constexpr double kCaretHalfWidth = 1;
  // A reference into the retained state: the assignments below, those in the return statements
  // included, are what the next layout starts from.
  auto& offset = field.retained<TextFieldImpl::Editing>().scroll;
  const double room = field.frame().width;
  const double end = width + kCaretHalfWidth - room;
  const auto& impl = dynamic_cast<const TextFieldImpl&>(field.impl());
  const std::size_t length = impl.text().get().size();
  // Either the line and its caret fit, or the placeholder is showing, which does not scroll.
  // Leaving here also keeps the upper limit of the clamp below above zero.
  if (end <= 0 || length == 0) return offset = 0;
  if (field.tree().keyboardFocus() == &field) {
    // Typing keeps the caret at the end, where the line's width tells it.
    const std::size_t at = TextFieldImpl::caret(field);
    const double caret = at >= length ? width : TextFieldImpl::advanceTo(field, at);
    // With a room of 100 and a line of 150, a caret at 150 moves the offset from 0 to 51. Going
    // back to 80 leaves it at 51, since the caret is still in view; going on to 30 pulls it down
    // to 30.
    offset = std::max(std::min(offset, caret), caret + kCaretHalfWidth - room);
  }
  // Needed without focus too: when the text gets shorter or the field wider, the end comes closer
  // and an old offset could lie past it.
  return offset = std::clamp(offset, 0.0, end);
}

}  // namespace

void TextFieldImpl::place(Node& node, LayoutContext& context) const {
  Node* child = node.child(0);
  if (!child) return;
  const Rect frame = node.frame();
  const Size size = child->sizeThatFits({std::nullopt, frame.height}, context);
  // Reads the field's own frame for the room, so that frame must be set before placing begins.
  const double offset = scrollOffset(node, size.width);
  node.placeChild(
      *child,
      {frame.x - offset, frame.y + (frame.height - size.height) / 2, size.width, size.height},
      context);
}

View View::onTapGesture(std::function<void()> action) const {
  return modified<GestureModifier>(*this, std::move(action), std::nullopt);
}

// Taps and drags share one modifier type; here the tap action is left empty, as onTapGesture
// leaves out the drag.
View View::simultaneousGesture(const DragGesture& gesture) const {
  return modified<GestureModifier>(*this, std::function<void()>(), gesture);
}

View View::allowsHitTesting(bool enabled) const {
  return modified<HitTestingModifier>(*this, HitTestingModifier::Kind::allowsHitTesting, enabled,
                                      std::nullopt);
}

View View::contentShape(const Shape& shape) const {
  return modified<HitTestingModifier>(*this, HitTestingModifier::Kind::contentShape, true, shape);
}

View View::clipShape(const Shape& shape) const {
  return modified<HitTestingModifier>(*this, HitTestingModifier::Kind::clip, true, shape);
}

View View::clipped() const {
  return clipShape(Rectangle());
}

// Buttons read the style when they are evaluated, and the write nearest to a button wins.
View View::buttonStyle(const ButtonStyle& style) const {
  return environment<ButtonStyleKey>(style);
}

}  // namespace platform::ui
