#include "platform/text/regular_expression.h"

#include <glib.h>

#include <algorithm>
#include <cctype>

#include "platform/graphics/hex_scan.h"
#include "platform/text/unicode.h"

namespace platform {

// A compiled expression is immutable: one may be matched from several
// threads at once.
struct RegularExpression::Impl {
  GRegex* regex = nullptr;
  ~Impl() {
    if (regex) g_regex_unref(regex);
  }
};

namespace {

struct MatchInfo {
  GMatchInfo* info = nullptr;
  ~MatchInfo() {
    if (info) g_match_info_free(info);
  }
};

// Matches from `start` (a byte offset) on; false when nothing matches. The
// text must be valid UTF-8.
bool matchFrom(GRegex* regex, std::string_view text, std::size_t start, MatchInfo& match) {
  if (match.info) g_match_info_free(match.info);
  match.info = nullptr;
  // GLib reads a null string as absent even with a length of zero.
  const char* data = text.data() != nullptr ? text.data() : "";
  return g_regex_match_full(regex, data, static_cast<gssize>(text.size()), static_cast<gint>(start),
                            static_cast<GRegexMatchFlags>(0), &match.info, nullptr);
}

// Matches from the start of the text; false when nothing matches. The
// engine checks the whole text is UTF-8 and matches nothing in one that is
// not, so it is not checked here a second time.
bool matchAll(GRegex* regex, std::string_view text, MatchInfo& match) {
  return matchFrom(regex, text, 0, match);
}

// Where user-perceived characters begin. Between two ASCII characters the
// answer is local (only CR LF holds together); elsewhere the text is
// segmented once, on the first question that needs it.
class CharacterBoundaries {
 public:
  explicit CharacterBoundaries(std::string_view text) : text_(text) {}

  bool contains(std::size_t at) {
    if (at == 0 || at >= text_.size()) return true;
    const auto before = static_cast<unsigned char>(text_[at - 1]);
    const auto after = static_cast<unsigned char>(text_[at]);
    if (before < 0x80 && after < 0x80) return !(before == '\r' && after == '\n');
    if (starts_.empty()) {
      for (const auto character : userPerceivedCharacters(text_))
        starts_.push_back(static_cast<std::size_t>(character.data() - text_.data()));
    }
    return std::binary_search(starts_.begin(), starts_.end(), at);
  }

  // The first character start after `at`.
  std::size_t next(std::size_t at) {
    do {
      ++at;
      while (at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) ++at;
    } while (!contains(at));
    return at;
  }

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

std::optional<std::string> group(GMatchInfo* info, std::string_view text, int number) {
  gint start = -1;
  gint end = -1;
  if (!g_match_info_fetch_pos(info, number, &start, &end) || start < 0) return std::nullopt;
  return std::string(
      text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

// Appends the template with its group references filled in from the match.
void expand(std::string_view replacementTemplate, GMatchInfo* info, std::string_view text,
            int groupCount, std::string& result) {
  for (std::size_t i = 0; i < replacementTemplate.size(); ++i) {
    const char c = replacementTemplate[i];
    if (c == '\\' && i + 1 < replacementTemplate.size()) {
      result += replacementTemplate[++i];
      continue;
    }
    const auto isDigit = [&](std::size_t at) {
      return at < replacementTemplate.size() &&
             std::isdigit(static_cast<unsigned char>(replacementTemplate[at]));
    };
    if (c != '$' || !isDigit(i + 1)) {
      result += c;
      continue;
    }
    // The longest run of digits that still names a group, as "$12" reads
    // group 1 followed by "2" when there are fewer than twelve groups.
    int number = replacementTemplate[++i] - '0';
    while (isDigit(i + 1) && number * 10 + (replacementTemplate[i + 1] - '0') <= groupCount) {
      number = number * 10 + (replacementTemplate[++i] - '0');
    }
    if (number <= groupCount) result += group(info, text, number).value_or("");
  }
}

}  // namespace

std::optional<RegularExpression> RegularExpression::make(std::string_view pattern) {
  if (pattern.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string terminated(pattern);
  // Every line break ends what `.` matches, not only LF.
  GRegex* regex = g_regex_new(terminated.c_str(), static_cast<GRegexCompileFlags>(0),
                              G_REGEX_MATCH_NEWLINE_ANY, nullptr);
  if (!regex) return std::nullopt;
  auto impl = std::make_shared<Impl>();
  impl->regex = regex;
  return RegularExpression(std::move(impl));
}

int RegularExpression::captureGroupCount() const {
  return g_regex_get_capture_count(impl_->regex);
}

std::optional<std::vector<std::optional<std::string>>> RegularExpression::firstMatch(
    std::string_view text) const {
  MatchInfo match;
  if (!matchAll(impl_->regex, text, match)) return std::nullopt;
  std::vector<std::optional<std::string>> groups;
  for (int number = 0; number <= captureGroupCount(); ++number) {
    groups.push_back(group(match.info, text, number));
  }
  return groups;
}

std::string_view RegularExpression::Match::group(std::string_view text, int number) const {
  if (number < 0 || static_cast<std::size_t>(number) >= groups.size() || !groups[number]) return {};
  return text.substr(groups[number]->start, groups[number]->length());
}

std::vector<RegularExpression::Match> RegularExpression::matches(std::string_view text) const {
  std::vector<Match> found;
  MatchInfo match;
  if (!matchAll(impl_->regex, text, match)) return found;
  const int groupCount = captureGroupCount();
  CharacterBoundaries boundaries(text);
  for (;;) {
    gint start = 0;
    gint end = 0;
    g_match_info_fetch_pos(match.info, 0, &start, &end);
    const auto matchStart = static_cast<std::size_t>(start);
    if (!boundaries.contains(matchStart) || !boundaries.contains(static_cast<std::size_t>(end))) {
      // A cut inside a character: start again past this start.
      const std::size_t resume = boundaries.next(matchStart);
      if (resume > text.size() || !matchFrom(impl_->regex, text, resume, match)) break;
      continue;
    }
    Match& added = found.emplace_back();
    added.groups.reserve(static_cast<std::size_t>(groupCount) + 1);
    for (int number = 0; number <= groupCount; ++number) {
      gint groupStart = -1;
      gint groupEnd = -1;
      if (g_match_info_fetch_pos(match.info, number, &groupStart, &groupEnd) && groupStart >= 0) {
        added.groups.push_back(
            Range{static_cast<std::size_t>(groupStart), static_cast<std::size_t>(groupEnd)});
      } else {
        added.groups.push_back(std::nullopt);
      }
    }
    if (!g_match_info_next(match.info, nullptr)) break;
  }
  return found;
}

std::string RegularExpression::replacingMatches(std::string_view text,
                                                std::string_view replacementTemplate) const {
  MatchInfo match;
  if (!matchAll(impl_->regex, text, match)) return std::string(text);
  const int groupCount = captureGroupCount();
  std::string result;
  std::size_t copied = 0;
  do {
    gint start = 0;
    gint end = 0;
    g_match_info_fetch_pos(match.info, 0, &start, &end);
    result.append(text.substr(copied, static_cast<std::size_t>(start) - copied));
    expand(replacementTemplate, match.info, text, groupCount, result);
    copied = static_cast<std::size_t>(end);
  } while (g_match_info_next(match.info, nullptr));
  result.append(text.substr(copied));
  return result;
}

}  // namespace platform
