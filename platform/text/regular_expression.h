#pragma once
// Regular expressions (Perl syntax) over UTF-8 text, matched by GLib's
// engine, which backtracks on the heap: std::regex recurses once per
// character and can overflow the stack on long text.
//
// `.` matches no line break (LF, CR, VT, FF, NEL, U+2028, U+2029); `\w`,
// `\s` and `\d` follow Unicode's character properties; matching is
// case-sensitive. Text that is not valid UTF-8 never matches.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class RegularExpression {
 public:
  // None when the pattern does not compile (or holds a NUL character).
  static std::optional<RegularExpression> make(std::string_view pattern);

  // The number of capture groups of the pattern.
  int captureGroupCount() const;

  // The groups of the leftmost match: index 0 is the whole match, then one
  // entry per capture group, none for a group that took no part. None when
  // nothing matches.
  std::optional<std::vector<std::optional<std::string>>> firstMatch(std::string_view text) const;

  // A match: per group (index 0 the whole match), its place in the text in
  // UTF-8 bytes, none for a group that took no part.
  struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t length() const { return end - start; }
    bool operator==(const Range&) const = default;
  };
  struct Match {
    std::vector<std::optional<Range>> groups;
    const Range& range() const { return *groups.front(); }
    // The text of group `number`; empty when it took no part.
    std::string_view group(std::string_view text, int number) const;
  };

  // Every non-overlapping match, left to right. A match never cuts a
  // user-perceived character (grapheme cluster): one that would start or end
  // inside one is passed over, and the search goes on from the next
  // character after its start.
  std::vector<Match> matches(std::string_view text) const;

  // Every non-overlapping match replaced by the template, in which "$n"
  // stands for group n (empty when it took no part) and a backslash takes
  // the next character literally. Text that does not match comes back
  // unchanged.
  std::string replacingMatches(std::string_view text, std::string_view replacementTemplate) const;

 private:
  struct Impl;
  explicit RegularExpression(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<const Impl> impl_;
};

}  // namespace platform
