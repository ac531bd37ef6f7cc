#include "platform/http/url_request.h"

#include <algorithm>
#include <cctype>

namespace platform {

namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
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
