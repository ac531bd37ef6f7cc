#include "Core/ui/link_markup_parser.h"

#include <algorithm>

#include "platform/text/regular_expression.h"

namespace core {
namespace {

// Made once, on first need; absent when it does not compile, and then no
// text has links.
const std::optional<platform::RegularExpression>& linkExpression() {
  static const std::optional<platform::RegularExpression> expression =
      platform::RegularExpression::make(R"re(<(\w+)\s+href="([^"]*)">(.*?)</\1>)re");
  return expression;
}

// A web address a tap may open: "https://" with a host, and nothing in it
// that a URL never holds as such (spaces, control characters).
std::optional<platform::URL> linkURL(std::string_view address) {
  if (!address.starts_with("https://")) return std::nullopt;
  const bool hasBadCharacter = std::any_of(address.begin(), address.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F;
  });
  if (hasBadCharacter) return std::nullopt;
  auto url = platform::URL::fromString(address);
  if (!url || url->host().empty()) return std::nullopt;
  return url;
}

}  // namespace

std::optional<LinkMarkupParser::Result> LinkMarkupParser::parse(std::string_view text) {
  if (text.find("href=") == std::string_view::npos) return std::nullopt;
  const auto& expression = linkExpression();
  if (!expression) return std::nullopt;
  const auto matches = expression->matches(text);
  if (matches.empty()) return std::nullopt;

  Result result;
  std::size_t cursor = 0;
  for (const auto& match : matches) {
    const auto& range = match.range();
    if (cursor < range.start)
      result.attributedString.append(text.substr(cursor, range.start - cursor));
    const std::string_view tag = match.group(text, 1);
    const std::string_view label = match.group(text, 3);
    std::optional<platform::URL> url;
    if (tag == "link") url = linkURL(match.group(text, 2));
    if (url) {
      result.links.push_back({std::string(label), *url});
      result.attributedString.append(label, url);
    } else {
      result.attributedString.append(label);
    }
    cursor = range.end;
  }
  if (cursor < text.size()) result.attributedString.append(text.substr(cursor));
  return result;
}

}  // namespace core
