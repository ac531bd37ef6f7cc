/*
 * Turns a string or a localization key into text on a node, then measures it for layout.
 * Evaluation resolves the string and style from the environment into state retained by the node,
 * and the sizing methods read that state, so a node must be evaluated before it is measured.
 * Measurements are kept per width until the next evaluation.
 */
#include "platform/ui/text.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "platform/ui/environment_keys.h"
#include "platform/ui/layout_context.h"
#include "platform/ui/node.h"
#include "platform/ui/text_view.h"

namespace platform::ui {

View Text(std::string verbatim) {
  return View(std::make_shared<const TextViewImpl>(std::move(verbatim), std::nullopt));
}

View Text(const char* verbatim) {
  return Text(std::string(verbatim));
}

View Text(LocalizedStringKey key) {
  return View(std::make_shared<const TextViewImpl>(std::string(), std::move(key)));
}

// Scans once from left to right, and inserted arguments aren't scanned again. Plain placeholders
// take arguments in turn, while positioned ones leave that turn alone: with "a" and "b", "%2$@ %@"
// gives "b a".
std::string interpolate(const std::string& format, const std::vector<std::string>& arguments) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      out += format[i];
      continue;
    }
    if (format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // %[n$][l|ll|h]conversion
    std::size_t j = i + 1;
    std::optional<std::size_t> position;
    std::size_t digits = j;
    while (digits < format.size() && std::isdigit(static_cast<unsigned char>(format[digits])))
      ++digits;
    if (digits > j && digits < format.size() && format[digits] == '$') {
      // Positions past any argument, however many digits, name none.
      std::size_t value = 0;
      // Capping at one past the argument count keeps a long run of digits from overflowing. With
      // two arguments, "%99$@" stops at 3, which becomes index 2 and inserts nothing.
      for (std::size_t k = j; k < digits; ++k) {
        value = std::min<std::size_t>(value * 10 + static_cast<std::size_t>(format[k] - '0'),
                                      arguments.size() + 1);
      }
      position = value;
      j = digits + 1;
    }
    while (j < format.size() && (format[j] == 'l' || format[j] == 'h' || format[j] == 'q')) ++j;
    // Anything that isn't a known conversion keeps its percent sign, and scanning resumes right
    // after it, so "5% off" comes out unchanged.
    if (j >= format.size() ||
        std::string_view("@dDiuUxXfeEgGsc").find(format[j]) == std::string_view::npos) {
      out += format[i];
      continue;
    }
    const std::size_t index =
        position ? (*position == 0 ? arguments.size() : *position - 1) : next++;
    if (index < arguments.size()) out += arguments[index];
    // Leaves i on the conversion letter; the loop's own step then moves past it.
    i = j;
  }
  return out;
}

TextViewImpl::TextViewImpl(std::string verbatim, std::optional<LocalizedStringKey> key)
    : verbatim_(std::move(verbatim)), key_(std::move(key)) {}

void TextViewImpl::evaluate(Node& node, Evaluation& evaluation) const {
  auto& state = node.retained<TextState>();
  const auto& environment = node.environment();
  state.text =
      key_ ? interpolate(environment.get<LocalizerKey>()(key_->key, key_->table), key_->arguments)
           : verbatim_;
  state.style = environment.get<FontKey>().textStyle(environment.get<DynamicTypeSizeKey>());
  state.style.alignment = environment.get<MultilineTextAlignmentKey>();
  // Kept measurements are looked up by width alone, so they must go whenever the text or style may
  // have changed.
  state.metrics.clear();
  ViewImpl::evaluate(node, evaluation);
}

TextMetrics TextViewImpl::metrics(Node& node, std::optional<double> maxWidth,
                                  LayoutContext& context) {
  // An infinite width means no limit, so it shares one kept entry with an absent width.
  if (maxWidth && !std::isfinite(*maxWidth)) maxWidth.reset();
  auto& state = node.retained<TextState>();
  for (const auto& [width, metrics] : state.metrics) {
    if (width == maxWidth) return metrics;
  }
  const TextMetrics metrics = context.measurer().measure(state.text, state.style, maxWidth);
  // Keep a few widths: stacks ask for the minimum, the maximum and a share.
  if (state.metrics.size() >= 8) state.metrics.erase(state.metrics.begin());
  // New entries go at the back, so the one dropped at the limit of eight is the oldest measured,
  // even if it was used recently.
  state.metrics.emplace_back(maxWidth, metrics);
  return metrics;
}

Size TextViewImpl::sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const {
  // Offered no width (a stack asking how far the text can shrink), it
  // shrinks to nothing across and keeps its unwrapped height. Wrapping at
  // zero width would set one character per line, which costs the text
  // engine far more than the answer is worth.
  if (proposal.width && *proposal.width <= 0) {
    return {0, metrics(node, std::nullopt, context).height};
  }
  const TextMetrics measured = metrics(node, proposal.width, context);
  return {measured.width, measured.height};
}

double TextViewImpl::firstBaseline(Node& node, Size size, LayoutContext& context) const {
  return metrics(node, size.width, context).firstBaseline;
}

std::string textContent(const Node& node) {
  if (!isText(node)) return {};
  // The isText check has to come first, since only text nodes retain this state. The cast is
  // needed to reach it through a const node; nothing is changed here.
  return const_cast<Node&>(node).retained<TextViewImpl::TextState>().text;
}

bool isText(const Node& node) {
  return dynamic_cast<const TextViewImpl*>(&node.impl()) != nullptr;
}

}  // namespace platform::ui
