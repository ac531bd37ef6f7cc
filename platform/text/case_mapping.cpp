#include "platform/text/case_mapping.h"

#include <glib.h>

#include <algorithm>
#include <clocale>
#include <memory>

#include "platform/text/unicode.h"

namespace platform {

namespace {

bool isAscii(char c) {
  return static_cast<unsigned char>(c) < 0x80;
}

char mapAscii(char c, bool upper) {
  if (upper && c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (!upper && c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

// GLib applies Turkish and Lithuanian rules (dotted and dotless i) when the
// process's character-type locale is one of those languages.
bool glibAppliesLanguageRules() {
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  if (!locale) return false;
  const std::string_view language(locale);
  return language.starts_with("az") || language.starts_with("tr") || language.starts_with("lt");
}

struct GFree {
  void operator()(gchar* text) const { g_free(text); }
};

std::string mapped(std::string_view text, bool upper) {
  std::string result;
  result.reserve(text.size());
  if (std::all_of(text.begin(), text.end(), isAscii)) {
    for (const char c : text) result += mapAscii(c, upper);
    return result;
  }
  const bool valid = isValidUtf8(text);
  // GLib stops at a NUL, and under language rules its ASCII letters would
  // differ: such bytes are mapped here; the rest of valid text goes to GLib
  // in runs, so that context such as a final sigma is seen.
  const bool languageRules = valid && glibAppliesLanguageRules();
  const auto mappedHere = [&](char c) {
    return !valid || c == '\0' || (languageRules && isAscii(c));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (mappedHere(text[i])) {
      result += valid || isAscii(text[i]) ? mapAscii(text[i], upper) : text[i];
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !mappedHere(text[end])) ++end;
    const auto run = text.substr(i, end - i);
    const auto length = static_cast<gssize>(run.size());
    const std::unique_ptr<gchar, GFree> converted(upper ? g_utf8_strup(run.data(), length)
                                                        : g_utf8_strdown(run.data(), length));
    result += converted.get();
    i = end;
  }
  return result;
}

}  // namespace

std::string uppercased(std::string_view text) {
  return mapped(text, true);
}

std::string lowercased(std::string_view text) {
  return mapped(text, false);
}

}  // namespace platform
