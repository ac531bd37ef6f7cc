#include "platform/http/url_request.h"

#include <algorithm>

namespace platform {

namespace {

// Header names are ASCII tokens: folding ASCII letters is all the case
// rule there is, whatever the process's locale.
char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lowered(x) == lowered(y);
         });
}

}  // namespace

std::optional<std::string> headerValue(const HTTPHeaderFields& fields, std::string_view name) {
  for (const auto& [field, value] : fields) {
    if (sameName(field, name)) return value;
  }
  return std::nullopt;
}

void URLRequest::setValue(std::string value, std::string_view field) {
  std::erase_if(allHTTPHeaderFields,
                [&](const auto& entry) { return sameName(entry.first, field); });
  allHTTPHeaderFields.emplace_back(std::string(field), std::move(value));
}

}  // namespace platform
