#pragma once
// A text view for body text with links: attributed text whose runs may carry
// a link, flags for editing and scrolling, insets, alignment, the size the
// text needs at a width, and a delegate asked before a tapped link is
// opened. Tapping is fed from outside (the window, tests).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/text/text_measurer.h"
#include "platform/ui/text/text_style.h"

namespace platform::ui::controllers {

class TextView;

struct TextRun {
  std::string text;
  TextStyle font;
  std::optional<UIColor> foregroundColor;
  // The URL a tap on the run opens.
  std::optional<std::string> link;
  bool underlined = false;
  std::optional<UIColor> underlineColor;
};

struct AttributedText {
  std::vector<TextRun> runs;
  // The runs' text, joined.
  std::string string() const;
};

enum class TextViewAlignment { natural, left, center, right };

// Where a run lies in the joined text, in bytes of UTF-8.
struct TextRange {
  std::size_t location = 0;
  std::size_t length = 0;
  bool operator==(const TextRange&) const = default;
};

enum class TextItemInteraction { invokeDefaultAction, presentActions, preview };

class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  // False keeps the text view from opening the URL itself.
  virtual bool shouldInteractWithURL(TextView& /*view*/, const std::string& /*url*/,
                                     TextRange /*range*/, TextItemInteraction /*interaction*/) {
    return true;
  }
};

class TextView : public View {
 public:
  // Without a measurer the application's is used.
  explicit TextView(std::shared_ptr<const TextMeasurer> measurer = nullptr);

  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled);
  EdgeInsets textContainerInset() const { return inset_; }
  void setTextContainerInset(EdgeInsets inset);
  // Blank space at both ends of every line.
  double lineFragmentPadding() const { return padding_; }
  void setLineFragmentPadding(double padding);
  const AttributedText& attributedText() const { return text_; }
  void setAttributedText(AttributedText text);
  TextViewAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextViewAlignment alignment) { alignment_ = alignment; }

  // Held weakly.
  std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // The size of the text set at the width (insets and padding included; an
  // infinite width sets each line unwrapped). Runs of several sizes are
  // measured in the largest.
  Size sizeThatFits(Size size) const;
  // Without scrolling: the size that fits the current width.
  std::optional<Size> intrinsicContentSize() const override;

  // A tap on the run: runs with a link ask the delegate (a delegate that is
  // gone counts as none), then, unless it declined, open the URL with the
  // desktop's handler. False for a run without a link or out of range.
  bool tapLink(std::size_t runIndex);

 private:
  std::shared_ptr<const TextMeasurer> measurer_;
  bool editable_ = true;
  bool scrollEnabled_ = true;
  EdgeInsets inset_{8, 0, 8, 0};
  double padding_ = 5;
  AttributedText text_;
  TextViewAlignment alignment_ = TextViewAlignment::natural;
  std::weak_ptr<TextViewDelegate> delegate_;
};

}  // namespace platform::ui::controllers
