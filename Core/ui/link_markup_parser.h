#pragma once
// Links in translated body texts, written as
//   <link href="https://...">label</link>
// The parser turns such a text into an attributed string whose link labels
// carry their URLs. A text without markup gives none, so that the caller
// keeps its plain text.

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

  // Every complete tag pair becomes its label; only a tag named "link" whose
  // address is a web address starting "https://" makes the label a link.
  // Everything else (text around, markup that does not match, the label's
  // own content) is kept verbatim. Any thread.
  static std::optional<Result> parse(std::string_view text);
};

}  // namespace core
