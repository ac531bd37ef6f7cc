/*
 * Measures attributed text and handles taps on its links. The setters that affect size store their
 * value and invalidate the intrinsic size, which is then worked out by sizeThatFits from the
 * joined runs, the insets and the padding. A tap goes to the delegate first and to the system's
 * URL action unless the delegate declines.
 */
#include "platform/ui/controllers/text_view.h"

#include <cmath>

#include "platform/ui/controllers/application.h"
#include "platform/ui/open_url_action.h"

namespace platform::ui::controllers {

std::string AttributedText::string() const {
  std::string joined;
  for (const auto& run : runs) joined += run.text;
  return joined;
}

TextView::TextView(std::shared_ptr<const TextMeasurer> measurer) : measurer_(std::move(measurer)) {}

void TextView::setScrollEnabled(bool enabled) {
  scrollEnabled_ = enabled;
  invalidateIntrinsicContentSize();
}

void TextView::setTextContainerInset(EdgeInsets inset) {
  inset_ = {finiteLength(inset.top), finiteLength(inset.leading), finiteLength(inset.bottom),
            finiteLength(inset.trailing)};
  invalidateIntrinsicContentSize();
}

void TextView::setLineFragmentPadding(double padding) {
  padding_ = finiteLength(padding);
  invalidateIntrinsicContentSize();
}

void TextView::setAttributedText(AttributedText text) {
  text_ = std::move(text);
  invalidateIntrinsicContentSize();
}

Size TextView::sizeThatFits(Size size) const {
  const auto& measurer = measurer_ ? *measurer_ : *Application::shared().textMeasurer();
  TextStyle style;
  for (std::size_t i = 0; i < text_.runs.size(); ++i) {
    // The first run always replaces the default style, even when its font is smaller. Among equal
    // sizes the earliest run wins.
    if (i == 0 || text_.runs[i].font.size > style.size) style = text_.runs[i].font;
  }
  // Padding applies at both ends of a line. With the default insets and padding this is 0 + 2 * 5
  // = 10, so a width of 200 leaves 190 for the text.
  const double around = inset_.horizontal() + 2 * padding_;
  const bool bounded = std::isfinite(size.width);
  std::optional<double> maxWidth;
  if (bounded) maxWidth = std::max(0.0, size.width - around);
  const auto metrics = measurer.measure(text_.string(), style, maxWidth);
  return {bounded ? std::max(size.width, 0.0) : metrics.width + around,
          metrics.height + inset_.vertical()};
}

std::optional<Size> TextView::intrinsicContentSize() const {
  if (scrollEnabled_) return std::nullopt;
  return sizeThatFits({bounds().width, INFINITY});
}

bool TextView::tapLink(std::size_t runIndex) {
  if (runIndex >= text_.runs.size() || !text_.runs[runIndex].link) return false;
  TextRange range;
  // Offsets count bytes: for runs "ab" and "link", tapping run 1 gives location 2 and length 4.
  for (std::size_t i = 0; i < runIndex; ++i) range.location += text_.runs[i].text.size();
  range.length = text_.runs[runIndex].text.size();
  const std::string url = *text_.runs[runIndex].link;
  // The delegate may replace the text or drop the last outside reference to the view. The copied
  // URL and this pointer stay valid until the call returns, which requires the view to be owned by
  // a shared_ptr.
  auto keep = shared_from_this();
  if (auto delegate = this->delegate();
      delegate &&
      !delegate->shouldInteractWithURL(*this, url, range, TextItemInteraction::invokeDefaultAction))
    return true;
  OpenURLAction::system()(url);
  return true;
}

}  // namespace platform::ui::controllers
