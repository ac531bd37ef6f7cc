/*
 * Lays out the text, list and media rows, with a small cache in front of the link parser. The
 * constructor fetches the parse for the text, and body only chooses between linked and plain
 * rendering from it. The cache is one static object shared by all bodies of the process, guarded
 * by its mutex.
 */
#include "Core/ui/components/pralix_body.h"

#include <deque>
#include <mutex>
#include <vector>

#include "Core/ui/components/linked_body_text.h"
#include "Core/ui/components/list.h"
#include "Core/ui/components/pralix_text.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

namespace {

using SharedResult = std::shared_ptr<const LinkMarkupParser::Result>;

// The parses of the last texts shown. A screen makes its body anew at every
// evaluation, and seldom shows more than a few texts at once.
class RecentParses {
 public:
  // Searches from the newest entry and moves a hit to the front, so the order runs from most to
  // least recently used. The lock is held while parsing too, so two threads asking for the same
  // new text parse it once.
  SharedResult parsed(const std::string& text) {
    // Too long a text gets null before the lock and is not kept; body then shows it as plain text.
    if (text.size() > LinkMarkupParser::maximumLength) return nullptr;
    const std::lock_guard lock(mutex_);
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
      if (entry->text != text) continue;
      // Taken before the entry is moved from and erased, since the erase ends the iterator's use.
      SharedResult result = entry->result;
      if (entry != entries_.begin()) {
        Entry kept = std::move(*entry);
        entries_.erase(entry);
        entries_.push_front(std::move(kept));
      }
      return result;
    }
    auto parsed = LinkMarkupParser::parse(text);
    SharedResult result =
        parsed ? std::make_shared<const LinkMarkupParser::Result>(std::move(*parsed)) : nullptr;
    // A failed parse is kept as null as well, so plain text is not parsed again while its entry
    // lasts. With eight entries held, a ninth text drops the one unused longest.
    entries_.push_front({text, result});
    if (entries_.size() > kKept) entries_.pop_back();
    return result;
  }

 private:
  static constexpr std::size_t kKept = 8;
  struct Entry {
    std::string text;
    SharedResult result;
  };
  std::mutex mutex_;
  std::deque<Entry> entries_;
};

SharedResult parsedOnce(const std::optional<std::string>& text) {
  static RecentParses recent;
  return text ? recent.parsed(*text) : nullptr;
}

}  // namespace

// The parse reads the member, as the parameter of the same name has been moved from by then. This
// needs `text` declared before `linkResult`, because members are initialised in declaration order.
PralixBody::PralixBody(std::optional<std::string> text, std::optional<ListState> list,
                       std::optional<MediaContainer::MediaType> media,
                       std::optional<double> maxImageHeight, PralixTextAlignment alignment)
    : text(std::move(text)),
      list(std::move(list)),
      media(std::move(media)),
      maxImageHeight(maxImageHeight),
      alignment(alignment),
      linkResult(parsedOnce(this->text)) {}

ui::View PralixBody::body() const {
  const auto tokensTheme = ui::useEnvironment<TokensThemeKey>();
  const auto fontFamily = ui::useEnvironment<FontFamilyKey>();

  std::vector<ui::View> rows;
  if (text && !text->empty()) {
    if (linkResult) {
      rows.push_back(ui::View(LinkedBodyText(linkResult->attributedString, alignment))
                         .accessibilityElement(ui::AccessibilityChildBehavior::contain));
    } else {
      rows.push_back(ui::View(PralixText(*text, alignment))
                         .font(pralixBody(fontFamily))
                         .foregroundColor(tokensTheme.color(portica::ColorTokens::contentColorBase))
                         .accessibilityAddTraits(ui::AccessibilityTraits::isStaticText()));
    }
  }
  if (list) rows.push_back(List(*list));
  if (media) {
    rows.push_back(ui::View(MediaContainer(*media, nullptr))
                       .padding(pralixHorizontal)
                       .frame({.maxHeight = maxImageHeight, .alignment = ui::Alignment::center()})
                       .accessibilityHidden(true));
  }
  return ui::VStack(
             {.alignment = ui::HorizontalAlignment::center, .spacing = pralixContentSpacingLarge},
             std::move(rows))
      .padding(ui::Edge::top, text ? 0 : pralixContentSpacingMedium)
      .accessibilityElement(ui::AccessibilityChildBehavior::contain);
}

}  // namespace core
