/*
 * Lays text out on a grid of equally wide characters, so sizes and hits follow from character
 * counts and the font size alone. Text is first split at line breaks, each paragraph is wrapped,
 * and the line limit then cuts the list. Measuring and hit testing both build this layout afresh
 * from their arguments, so with the same width they see the same lines. Lines hold byte offsets
 * into the whole text, not copies, and mean nothing without it.
 */
#include "platform/ui/text/fixed_advance_measurer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/graphics/hex_scan.h"
#include "platform/ui/text/internal/text_input.h"

namespace platform::ui {
namespace {

// One line: its characters' bytes in the text and how many characters.
struct Line {
  std::size_t start = 0;
  std::size_t end = 0;
  // Counts characters rather than bytes: a two-byte "é" adds 1 here but 2 to `end - start`.
  std::size_t length = 0;
};

// The lines of one paragraph (at byte `offset` of the text), wrapped
// greedily at spaces to at most `capacity` characters (no wrapping when 0).
void wrapParagraph(std::string_view paragraph, std::size_t offset, std::size_t capacity,
                   std::vector<Line>& lines) {
  if (capacity == 0) {
    lines.push_back({offset, offset + paragraph.size(), userPerceivedLength(paragraph)});
    return;
  }
  Line line;
  bool open = false;
  // Pushes full lines while more than `capacity` characters remain and leaves the rest open for
  // following words: at capacity 4, "abcdefghij" pushes "abcd" and "efgh" and keeps "ij" open.
  auto startLine = [&](std::string_view word, std::size_t at) {
    // A word longer than a line breaks between characters.
    const auto characters = userPerceivedCharacters(word);
    std::size_t taken = 0;
    for (; characters.size() - taken > capacity; taken += capacity) {
      const std::size_t from =
          at + static_cast<std::size_t>(characters[taken].data() - word.data());
      const std::size_t to =
          at + static_cast<std::size_t>(characters[taken + capacity].data() - word.data());
      lines.push_back({from, to, capacity});
    }
    // Only an empty word, from a leading or doubled space or an empty paragraph, has no character
    // to index here.
    const std::size_t from =
        taken < characters.size()
            ? at + static_cast<std::size_t>(characters[taken].data() - word.data())
            : at + word.size();
    line = {from, at + word.size(), characters.size() - taken};
    open = true;
  };
  std::size_t at = offset;
  for (;;) {
    const auto space = paragraph.find(' ');
    const auto word = paragraph.substr(0, space);
    const auto length = userPerceivedLength(word);
    if (!open) {
      startLine(word, at);
    } else if (line.length + 1 + length <= capacity) {
      // The 1 is the space before the word. At capacity 7, "ab cd ef" grows to 2 + 1 + 2 = 5; "ef"
      // would make 8, so it starts a new line and that space belongs to neither line.
      line.length += 1 + length;
      line.end = at + word.size();
    } else {
      lines.push_back(line);
      startLine(word, at);
    }
    if (space == std::string_view::npos) break;
    paragraph.remove_prefix(space + 1);
    at += space + 1;
  }
  // The last line is still open here; an empty paragraph thus gives one line of length 0, which
  // keeps its height.
  lines.push_back(line);
}

struct Layout {
  double advance = 0;
  double lineHeight = 0;
  std::vector<Line> lines;
};

Layout layOut(std::string_view text, const TextStyle& style, std::optional<double> maxWidth) {
  const double size = internal::fontSize(style);
  Layout layout{
      FixedAdvanceMeasurer::kAdvance * size, FixedAdvanceMeasurer::kLineHeight * size, {}};
  // A zero size must leave before the division by the advance below.
  if (text.empty() || size == 0) return layout;
  // Characters per line; 0 for no wrapping. The tolerance keeps a width
  // computed as n advances from losing a character.
  std::size_t capacity = 0;
  if (const auto width = internal::wrapWidth(maxWidth)) {
    const double fit = *width / layout.advance + 1e-9;
    // At least 1, since 0 would turn wrapping off; a huge or infinite fit stays unwrapped because
    // casting it could overflow.
    if (fit < 1e15) capacity = std::max<std::size_t>(1, static_cast<std::size_t>(fit));
  }
  std::size_t at = 0;
  for (;;) {
    const auto end = text.find_first_of("\r\n", at);
    wrapParagraph(text.substr(at, end == std::string_view::npos ? end : end - at), at, capacity,
                  layout.lines);
    if (end == std::string_view::npos) break;
    // Taken as one break, or "\r\n" would add a blank line.
    const bool crlf = text.substr(end, 2) == "\r\n";
    at = end + (crlf ? 2 : 1);
  }
  if (const auto limit = internal::lineLimit(style)) {
    // The minimum keeps a generous limit from adding empty lines.
    layout.lines.resize(std::min(layout.lines.size(), static_cast<std::size_t>(*limit)));
  }
  return layout;
}

std::size_t widest(const std::vector<Line>& lines) {
  std::size_t length = 0;
  for (const auto& line : lines) length = std::max(length, line.length);
  return length;
}

}  // namespace

TextMetrics FixedAdvanceMeasurer::measure(std::string_view text, const TextStyle& style,
                                          std::optional<double> maxWidth) const {
  const Layout layout = layOut(text, style, maxWidth);
  if (layout.lines.empty()) return {};
  return {static_cast<double>(widest(layout.lines)) * layout.advance,
          static_cast<double>(layout.lines.size()) * layout.lineHeight,
          kBaseline * internal::fontSize(style)};
}

std::optional<std::size_t> FixedAdvanceMeasurer::characterAt(std::string_view text,
                                                             const TextStyle& style, double width,
                                                             Point point) const {
  const Layout layout = layOut(text, style, width);
  // Written as a negation so that NaN is refused too.
  if (layout.lines.empty() || !(point.y >= 0)) return std::nullopt;
  const double row = std::floor(point.y / layout.lineHeight);
  if (!(row < static_cast<double>(layout.lines.size()))) return std::nullopt;
  const Line& line = layout.lines[static_cast<std::size_t>(row)];
  // Negative when a single character is wider than `width`; centered and trailing lines then start
  // left of 0.
  const double room = std::max(width, 0.0) - static_cast<double>(line.length) * layout.advance;
  double left = 0;
  if (style.alignment == TextAlignment::center) left = room / 2;
  if (style.alignment == TextAlignment::trailing) left = room;
  // "Hello" at 20 points centered in 100 has room 50 and starts at 25, so x = 40 falls in column
  // 1, the "e".
  const double column = std::floor((point.x - left) / layout.advance);
  if (!(column >= 0 && column < static_cast<double>(line.length))) return std::nullopt;
  const auto characters = userPerceivedCharacters(text.substr(line.start, line.end - line.start));
  // A column past the line's characters is the space where it wrapped.
  const auto index = static_cast<std::size_t>(column);
  if (index >= characters.size()) return std::nullopt;
  // A byte offset into the whole text, not a character index.
  return static_cast<std::size_t>(characters[index].data() - text.data());
}

}  // namespace platform::ui
