#include <utf8proc.h>

#include "platform/graphics/hex_scan.h"

namespace platform {
namespace {

// Calls `onStart` with the byte offset at which each user-perceived character
// begins, in order.
template <class OnStart>
void forEachCharacterStart(std::string_view utf8, OnStart onStart) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
  const auto size = static_cast<utf8proc_ssize_t>(utf8.size());
  // The previous code point of the current cluster; none at the start and
  // after an invalid byte, which stands apart from both its neighbours.
  bool inCluster = false;
  utf8proc_int32_t previous = 0;
  utf8proc_int32_t state = 0;
  for (utf8proc_ssize_t at = 0; at < size;) {
    utf8proc_int32_t current = 0;
    const auto length = utf8proc_iterate(bytes + at, size - at, &current);
    if (length < 0) {
      onStart(static_cast<std::size_t>(at));
      ++at;
      inCluster = false;
      continue;
    }
    if (!inCluster) {
      onStart(static_cast<std::size_t>(at));
      state = 0;
    } else if (utf8proc_grapheme_break_stateful(previous, current, &state)) {
      onStart(static_cast<std::size_t>(at));
    }
    inCluster = true;
    previous = current;
    at += length;
  }
}

}  // namespace

std::size_t userPerceivedLength(std::string_view utf8) {
  std::size_t count = 0;
  forEachCharacterStart(utf8, [&count](std::size_t) { ++count; });
  return count;
}

std::vector<std::string_view> userPerceivedCharacters(std::string_view utf8) {
  std::vector<std::string_view> characters;
  std::size_t start = 0;
  forEachCharacterStart(utf8, [&](std::size_t at) {
    if (at != 0) {
      characters.push_back(utf8.substr(start, at - start));
    }
    start = at;
  });
  if (!utf8.empty()) {
    characters.push_back(utf8.substr(start));
  }
  return characters;
}

}  // namespace platform
