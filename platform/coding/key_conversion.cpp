#include "platform/coding/key_conversion.h"

#include <cctype>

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

namespace {

// Hands the characters of `key` converted from snake case to `emit`, which
// returns false to stop; false when it stopped.
template <class Emit>
bool convertingFromSnakeCase(std::string_view key, const Emit& emit) {
  const auto [leading, body, trailing] = splitUnderscores(key);
  const auto each = [&](std::string_view part) {
    for (const char c : part) {
      if (!emit(c)) return false;
    }
    return true;
  };
  if (body.find('_') == std::string_view::npos) return each(key);
  if (!each(leading)) return false;
  // A word after the first starts upper-case; every other letter is lower.
  bool wordStart = false;
  for (const char c : body) {
    if (c == '_') {
      wordStart = true;
      continue;
    }
    if (!emit(wordStart ? upper(c) : lower(c))) return false;
    wordStart = false;
  }
  return each(trailing);
}

}  // namespace

std::string convertFromSnakeCase(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  convertingFromSnakeCase(key, [&](char c) {
    out += c;
    return true;
  });
  return out;
}

bool convertsFromSnakeCaseTo(std::string_view snake, std::string_view key) {
  // Converting never lengthens a key and keeps or lowers its first letter:
  // most keys that differ are told apart here.
  if (key.size() > snake.size()) return false;
  if (!snake.empty() && !key.empty() && key[0] != snake[0] && key[0] != lower(snake[0])) {
    return false;
  }
  std::size_t matched = 0;
  return convertingFromSnakeCase(
             snake, [&](char c) { return matched < key.size() && key[matched++] == c; }) &&
         matched == key.size();
}

}  // namespace platform
