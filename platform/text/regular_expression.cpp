#include "platform/text/regular_expression.h"

#include <glib.h>

#include <cctype>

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

// Matches from the start of the text; false when nothing matches.
bool matchAll(GRegex* regex, std::string_view text, MatchInfo& match) {
  if (!isValidUtf8(text)) return false;
  // GLib reads a null string as absent even with a length of zero.
  const char* data = text.data() != nullptr ? text.data() : "";
  return g_regex_match_full(regex, data, static_cast<gssize>(text.size()), 0,
                            static_cast<GRegexMatchFlags>(0), &match.info, nullptr);
}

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
  GRegex* regex = g_regex_new(terminated.c_str(), static_cast<GRegexCompileFlags>(0),
                              static_cast<GRegexMatchFlags>(0), nullptr);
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
