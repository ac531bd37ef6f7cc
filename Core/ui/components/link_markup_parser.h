#pragma once
// Links in translated body texts, written as
//   <link href="https://...">label</link>
// The parser turns such a text into an attributed string whose link labels
// carry their URLs. A text without markup gives none, so that the caller
// keeps its plain text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/url.h"
#include "platform/text/attributed_string.h"

namespace core {

class LinkMarkupParser {
 public:
  LinkMarkupParser() = delete;

  struct Link {
    std::string label;
    platform::URL url;

    bool operator==(const Link&) const = default;
  };

  struct Result {
    // The text with the markup of every match replaced by its label.
    platform::AttributedString attributedString;
    // The links made, in text order.
    std::vector<Link> links;
  };

  // Longer texts (in UTF-8 bytes) give no result, so they are shown as
  // plain text: no body text comes near it, and it bounds the work.
  static constexpr std::size_t maximumLength = 64 * 1024;

  // A tag pair is "<", a name of word characters, white space,
  // href="address" (no double quote in the address), ">", the label (no
  // line break in it) and "</" with the same name and ">". The leftmost
  // pair wins and the search goes on after it; every pair becomes its label.
  // Only a pair named "link" whose address is a web address starting
  // "https://" makes its label a link, and only when neither the address nor
  // the label can make the link look like another: no user information or
  // backslash in the address, no invisible or direction characters in
  // either. Everything else (text around, markup that does not match, the
  // label's own content) is kept verbatim, except that bytes that are no
  // UTF-8 and NUL characters become U+FFFD. The work grows in proportion
  // to the text: nothing is scanned again for another try. Any thread.
  static std::optional<Result> parse(std::string_view text);

  // The same, adding the steps taken to `steps`, so that a test can check
  // the work stays in proportion to the text.
  static std::optional<Result> parse(std::string_view text, std::size_t& steps);
};

}  // namespace core
