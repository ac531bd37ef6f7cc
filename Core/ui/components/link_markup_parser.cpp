#include "Core/ui/components/link_markup_parser.h"

#include <algorithm>
#include <unordered_map>

#include "platform/text/character_properties.h"

namespace core {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

struct Decoded {
  char32_t scalar = 0;
  std::size_t length = 1;
  bool valid = false;
};

// The character at `at`. Bytes that are no UTF-8 give the length of the
// broken sequence's valid start (at least one byte), so that each broken
// sequence is replaced once.
Decoded decode(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t scalar = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    scalar = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    scalar = lead & 0x0F;
    // No overlong forms, no surrogates.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    scalar = lead & 0x07;
    // No overlong forms, nothing above U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= text.size() || byte(at + i) < low || byte(at + i) > high) return {0, i, false};
    scalar = (scalar << 6) | (byte(at + i) & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {scalar, length, true};
}

// The text with every broken UTF-8 sequence and every NUL replaced by
// U+FFFD; none when it has neither.
std::optional<std::string> repaired(std::string_view text, std::size_t& steps) {
  std::optional<std::string> result;
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size();) {
    ++steps;
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte != 0 && byte < 0x80) {
      ++at;
      continue;
    }
    const Decoded character = decode(text, at);
    if (character.valid && character.scalar != 0) {
      at += character.length;
      continue;
    }
    if (!result) result.emplace().reserve(text.size() + kReplacementCharacter.size());
    result->append(text.substr(copied, at - copied)).append(kReplacementCharacter);
    at += character.length;
    copied = at;
  }
  if (result) result->append(text.substr(copied));
  return result;
}

// What ends a label: the line breaks.
bool isLineBreak(char32_t c) {
  return (c >= U'\n' && c <= U'\r') || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Characters that change the order in which the text around them is shown.
bool isDirectionControl(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// Characters that show nothing and join nothing.
bool isInvisible(char32_t c) {
  return c == 0x180E || c == 0x200B || (c >= 0x2060 && c <= 0x2064) ||
         (c >= 0x206A && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

// A label may hold the joiners that scripts and emoji need and soft hyphens,
// but nothing that hides or moves what it says.
bool mayStandInALabel(char32_t c) {
  return !isDirectionControl(c) && !isInvisible(c);
}

// An address holds nothing a reader cannot see as written: no controls,
// spaces, backslashes (read as "/" by some and not by others) or characters
// that show nothing, the joiners and tag characters included.
bool mayStandInAnAddress(char32_t c) {
  return c > U' ' && !(c >= 0x7F && c <= 0x9F) && c != U'\\' && !platform::isWhiteSpace(c) &&
         !isDirectionControl(c) && !isInvisible(c) && c != 0x00AD && c != 0x200C && c != 0x200D &&
         !(c >= 0xE0000 && c <= 0xE007F);
}

template <class Allowed>
bool allCharactersAre(std::string_view text, std::size_t& steps, Allowed allowed) {
  for (std::size_t at = 0; at < text.size();) {
    ++steps;
    const Decoded character = decode(text, at);
    if (!allowed(character.scalar)) return false;
    at += character.length;
  }
  return true;
}

// A web address a tap may open and whose label says where it goes:
// "https://" with a host and no user information ("https://a@b" goes to b).
std::optional<platform::URL> linkURL(std::string_view address, std::string_view label,
                                     std::size_t& steps) {
  constexpr std::string_view scheme = "https://";
  if (!address.starts_with(scheme)) return std::nullopt;
  if (!allCharactersAre(address, steps, mayStandInAnAddress)) return std::nullopt;
  const std::string_view authority =
      address.substr(scheme.size(), address.find_first_of("/?#", scheme.size()) - scheme.size());
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  if (!allCharactersAre(label, steps, mayStandInALabel)) return std::nullopt;
  auto url = platform::URL::fromString(address);
  if (!url || url->host().empty()) return std::nullopt;
  return url;
}

// Finds the tag pairs left to right. Every closing tag and line break is
// indexed first, so a pair's end is looked up, never searched for: a try
// that fails costs only its opening tag, which no other try reads again.
class Scanner {
 public:
  Scanner(std::string_view text, std::size_t& steps) : text_(text), steps_(steps) {}

  std::optional<LinkMarkupParser::Result> run() {
    index();
    LinkMarkupParser::Result result;
    bool matched = false;
    std::size_t copied = 0;
    for (std::size_t at = find('<', 0); at != std::string_view::npos;) {
      const auto tag = openingTagAt(at);
      const auto closing = tag ? closingTagOf(tag->name, tag->labelStart) : std::nullopt;
      if (!closing) {
        at = find('<', at + 1);
        continue;
      }
      matched = true;
      result.attributedString.append(text_.substr(copied, at - copied));
      const std::string_view label = text_.substr(tag->labelStart, *closing - tag->labelStart);
      steps_ += label.size();
      const auto url = tag->name == "link" ? linkURL(tag->address, label, steps_) : std::nullopt;
      if (url) result.links.push_back({std::string(label), *url});
      result.attributedString.append(label, url);
      copied = *closing + tag->name.size() + 3;
      at = find('<', copied);
    }
    if (!matched) return std::nullopt;
    result.attributedString.append(text_.substr(copied));
    return result;
  }

 private:
  struct OpeningTag {
    std::string_view name;
    std::string_view address;
    std::size_t labelStart = 0;
  };

  // The closing tags of one name, in text order, and the first one not yet
  // passed by the search.
  struct Closings {
    std::vector<std::size_t> starts;
    std::size_t next = 0;
  };

  std::size_t find(char c, std::size_t from) {
    const std::size_t found = text_.find(c, from);
    steps_ += (found == std::string_view::npos ? text_.size() : found + 1) - from;
    return found;
  }

  // The end of the run of characters from `at` that `belongs` accepts.
  template <class Belongs>
  std::size_t skip(std::size_t at, Belongs belongs) {
    while (at < text_.size()) {
      ++steps_;
      const Decoded character = decode(text_, at);
      if (!belongs(character.scalar)) break;
      at += character.length;
    }
    return at;
  }

  void index() {
    for (std::size_t at = 0; at < text_.size();) {
      ++steps_;
      const auto byte = static_cast<unsigned char>(text_[at]);
      const Decoded character = byte < 0x80 ? Decoded{byte, 1, true} : decode(text_, at);
      if (isLineBreak(character.scalar)) lineBreaks_.push_back(at);
      if (character.scalar != U'<' || text_.substr(at + 1, 1) != "/") {
        at += character.length;
        continue;
      }
      const std::size_t nameEnd = skip(at + 2, platform::isWordCharacter);
      if (nameEnd > at + 2 && text_.substr(nameEnd, 1) == ">")
        closings_[text_.substr(at + 2, nameEnd - at - 2)].starts.push_back(at);
      // A name holds neither a line break nor "<".
      at = std::max(nameEnd, at + 2);
    }
  }

  // `<name href="address">` at `at`, which holds "<".
  std::optional<OpeningTag> openingTagAt(std::size_t at) {
    const std::size_t nameEnd = skip(at + 1, platform::isWordCharacter);
    if (nameEnd == at + 1) return std::nullopt;
    const std::size_t spaceEnd = skip(nameEnd, platform::isWhiteSpace);
    constexpr std::string_view attribute = "href=\"";
    if (spaceEnd == nameEnd || text_.substr(spaceEnd, attribute.size()) != attribute)
      return std::nullopt;
    // The address ends at the first double quote: a later try's address
    // starts after it, so no address is read twice.
    const std::size_t addressStart = spaceEnd + attribute.size();
    const std::size_t quote = find('"', addressStart);
    if (quote == std::string_view::npos || text_.substr(quote + 1, 1) != ">") return std::nullopt;
    return OpeningTag{text_.substr(at + 1, nameEnd - at - 1),
                      text_.substr(addressStart, quote - addressStart), quote + 2};
  }

  // Where the first closing tag of `name` at or after `from` starts, when no
  // line break comes before it. Each try starts later than the one before,
  // so the places passed are never looked at again.
  std::optional<std::size_t> closingTagOf(std::string_view name, std::size_t from) {
    steps_ += name.size();
    const auto found = closings_.find(name);
    if (found == closings_.end()) return std::nullopt;
    Closings& closings = found->second;
    while (closings.next < closings.starts.size() && closings.starts[closings.next] < from) {
      ++steps_;
      ++closings.next;
    }
    if (closings.next == closings.starts.size()) return std::nullopt;
    const std::size_t closing = closings.starts[closings.next];
    while (nextLineBreak_ < lineBreaks_.size() && lineBreaks_[nextLineBreak_] < from) {
      ++steps_;
      ++nextLineBreak_;
    }
    if (nextLineBreak_ < lineBreaks_.size() && lineBreaks_[nextLineBreak_] < closing)
      return std::nullopt;
    return closing;
  }

  std::string_view text_;
  std::size_t& steps_;
  std::unordered_map<std::string_view, Closings> closings_;
  std::vector<std::size_t> lineBreaks_;
  std::size_t nextLineBreak_ = 0;
};

}  // namespace

std::optional<LinkMarkupParser::Result> LinkMarkupParser::parse(std::string_view text) {
  std::size_t steps = 0;
  return parse(text, steps);
}

std::optional<LinkMarkupParser::Result> LinkMarkupParser::parse(std::string_view text,
                                                                std::size_t& steps) {
  if (text.size() > maximumLength) return std::nullopt;
  steps += text.size();
  if (text.find("href=") == std::string_view::npos) return std::nullopt;
  const auto fixed = repaired(text, steps);
  return Scanner(fixed ? std::string_view(*fixed) : text, steps).run();
}

}  // namespace core
