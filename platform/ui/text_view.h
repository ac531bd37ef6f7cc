/*
 * Declares the text view, which is sized from metrics kept with each node.
 */
#pragma once
// The text view's implementation, for the renderer and the accessibility tree.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/text.h"
#include "platform/ui/text/text_measurer.h"
#include "platform/ui/view_impl.h"

namespace platform::ui {

class TextViewImpl : public ViewImpl {
 public:
  // Kept per node, not in the view: the view's methods are const and receive the node they work
  // on.
  struct TextState {
    std::string text;
    TextStyle style;
    // Each entry pairs a maximum width, nullopt for none, with its result. Entries hold only for
    // the text and style beside them, so a change to either makes them stale.
    std::vector<std::pair<std::optional<double>, TextMetrics>> metrics;
  };

  TextViewImpl(std::string verbatim, std::optional<LocalizedStringKey> key);
  std::string typeName() const override { return "Text"; }
  void evaluate(Node& node, Evaluation& evaluation) const override;
  Size sizeThatFits(Node& node, ProposedSize proposal, LayoutContext& context) const override;
  double firstBaseline(Node& node, Size size, LayoutContext& context) const override;

  // Measured once per width and evaluation.
  static TextMetrics metrics(Node& node, std::optional<double> maxWidth, LayoutContext& context);

 private:
  std::string verbatim_;
  std::optional<LocalizedStringKey> key_;
};

}  // namespace platform::ui
