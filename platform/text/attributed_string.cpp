/*
 * Builds text as runs, extending the last one while the link stays the same, and joins them again
 * on request.
 */
#include "platform/text/attributed_string.h"

namespace platform {

void AttributedString::append(std::string_view text, const std::optional<URL>& link) {
  if (text.empty()) return;
  // Two absent links compare equal, so plain text extends plain text.
  if (!runs_.empty() && runs_.back().link == link) {
    runs_.back().text += text;
    return;
  }
  runs_.push_back({std::string(text), link});
}

std::string AttributedString::characters() const {
  std::string text;
  for (const auto& run : runs_) text += run.text;
  return text;
}

}  // namespace platform
