#include "platform/coding/key_conversion.h"

#include <cctype>
#include <vector>

namespace platform {

namespace {

bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool isLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
char lower(char c) {
  return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
char upper(char c) {
  return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// Splits `key` into its leading underscores, its body and its trailing ones.
struct Underscored {
  std::string_view leading, body, trailing;
};

Underscored splitUnderscores(std::string_view key) {
  std::size_t first = 0;
  while (first < key.size() && key[first] == '_') ++first;
  if (first == key.size()) return {key, {}, {}};
  std::size_t last = key.size();
  while (last > first && key[last - 1] == '_') --last;
  return {key.substr(0, first), key.substr(first, last - first), key.substr(last)};
}

}  // namespace

std::string convertToSnakeCase(std::string_view key) {
  const auto [leading, body, trailing] = splitUnderscores(key);
  if (body.empty()) return std::string(key);
  // A word starts at an upper-case letter that follows a lower-case letter or
  // a digit, and at the last upper-case letter of a run that a lower-case
  // letter follows ("clientUUIDValue" -> client, uuid, value).
  std::string out(leading);
  out.reserve(key.size() + 4);
  for (std::size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (i > 0 && isUpper(c)) {
      const char previous = body[i - 1];
      const bool afterLowerOrDigit = isLower(previous) || isDigit(previous);
      const bool endsAcronym = isUpper(previous) && i + 1 < body.size() && isLower(body[i + 1]);
      if ((afterLowerOrDigit || endsAcronym) && out.back() != '_') out += '_';
    }
    out += lower(c);
  }
  out += trailing;
  return out;
}

std::string convertFromSnakeCase(std::string_view key) {
  const auto [leading, body, trailing] = splitUnderscores(key);
  if (body.find('_') == std::string_view::npos) return std::string(key);
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = body.find('_', start);
    words.push_back(body.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::string out(leading);
  for (std::size_t w = 0; w < words.size(); ++w) {
    const auto word = words[w];
    for (std::size_t i = 0; i < word.size(); ++i) {
      out += (w > 0 && i == 0) ? upper(word[i]) : lower(word[i]);
    }
  }
  out += trailing;
  return out;
}

}  // namespace platform
