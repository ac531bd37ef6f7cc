#include "platform/ui/text/fixed_advance_measurer.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/graphics/hex_scan.h"
#include "platform/ui/text/internal/text_input.h"

namespace platform::ui {
namespace {

// The lines of one paragraph, each as its number of characters, wrapped
// greedily at spaces to at most `capacity` characters (no wrapping when 0).
void wrapParagraph(std::string_view paragraph, std::size_t capacity,
                   std::vector<std::size_t>& lines) {
  if (capacity == 0) {
    lines.push_back(userPerceivedLength(paragraph));
    return;
  }
  std::size_t line = 0;
  bool open = false;
  auto startLine = [&](std::size_t word) {
    // A word longer than a line breaks between characters.
    for (; word > capacity; word -= capacity) lines.push_back(capacity);
    line = word;
    open = true;
  };
  for (;;) {
    const auto space = paragraph.find(' ');
    const auto word = userPerceivedLength(paragraph.substr(0, space));
    if (!open) {
      startLine(word);
    } else if (line + 1 + word <= capacity) {
      line += 1 + word;
    } else {
      lines.push_back(line);
      startLine(word);
    }
    if (space == std::string_view::npos) break;
    paragraph.remove_prefix(space + 1);
  }
  lines.push_back(line);
}

}  // namespace

TextMetrics FixedAdvanceMeasurer::measure(std::string_view text, const TextStyle& style,
                                          std::optional<double> maxWidth) const {
  const double size = internal::fontSize(style);
  if (text.empty() || size == 0) return {};
  const double advance = kAdvance * size;
  // Characters per line; 0 for no wrapping. The tolerance keeps a width
  // computed as n advances from losing a character.
  std::size_t capacity = 0;
  if (const auto width = internal::wrapWidth(maxWidth)) {
    const double fit = *width / advance + 1e-9;
    if (fit < 1e15) capacity = std::max<std::size_t>(1, static_cast<std::size_t>(fit));
  }

  std::vector<std::size_t> lines;
  for (;;) {
    const auto end = text.find_first_of("\r\n");
    wrapParagraph(text.substr(0, end), capacity, lines);
    if (end == std::string_view::npos) break;
    const bool crlf = text.substr(end, 2) == "\r\n";
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  if (const auto limit = internal::lineLimit(style)) {
    lines.resize(std::min(lines.size(), static_cast<std::size_t>(*limit)));
  }
  const auto widest = *std::max_element(lines.begin(), lines.end());
  return {static_cast<double>(widest) * advance,
          static_cast<double>(lines.size()) * kLineHeight * size, kBaseline * size};
}

}  // namespace platform::ui
