#pragma once
// Text whose runs differ in colour, underline and link. The font, alignment
// and line limit come from the environment as for Text, and so does the
// colour of runs that set none. A tap on a run with a link opens it through
// the environment's open-URL action; a screen reader reads the whole text,
// then each link.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/text/text_style.h"
#include "platform/ui/text_view.h"

namespace platform::ui {

struct TextRun {
  std::string text;
  // Absent: the environment's foreground colour.
  std::optional<Color> color = {};
  bool underline = false;
  // Absent: the run's colour.
  std::optional<Color> underlineColor = {};
  std::optional<std::string> link = {};

  bool operator==(const TextRun&) const = default;
};

// Shown exactly as given: never looked up, no markup.
View AttributedText(std::vector<TextRun> runs);

class AttributedTextImpl final : public TextViewImpl {
 public:
  explicit AttributedTextImpl(std::vector<TextRun> runs);
  std::string typeName() const override { return "AttributedText"; }

  const std::vector<TextRun>& runs() const { return runs_; }
  // Where each run starts in the whole text, in bytes.
  const std::vector<std::size_t>& starts() const { return starts_; }
  // What the painter draws apart from the text's colour.
  const std::vector<TextSpanStyle>& spans() const { return spans_; }
  bool hasLinks() const;

 private:
  std::vector<TextRun> runs_;
  std::vector<std::size_t> starts_;
  std::vector<TextSpanStyle> spans_;
};

// The runs of an attributed text node; nullptr for other nodes.
const AttributedTextImpl* attributedText(const Node& node);

// The run under the point (in the tree's coordinates) of an attributed text
// node, measured as it was laid out; none off its characters or for other
// nodes.
const TextRun* runAt(const Node& node, Point point);

}  // namespace platform::ui
