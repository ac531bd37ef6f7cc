#include <utf8proc.h>

#include "platform/graphics/hex_scan.h"

namespace platform {

std::size_t userPerceivedLength(std::string_view utf8) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
  const auto size = static_cast<utf8proc_ssize_t>(utf8.size());
  std::size_t count = 0;
  // The previous code point of the current cluster; none at the start and
  // after an invalid byte, which stands apart from both its neighbours.
  bool inCluster = false;
  utf8proc_int32_t previous = 0;
  utf8proc_int32_t state = 0;
  for (utf8proc_ssize_t at = 0; at < size;) {
    utf8proc_int32_t current = 0;
    const auto length = utf8proc_iterate(bytes + at, size - at, &current);
    if (length < 0) {
      ++count;
      ++at;
      inCluster = false;
      continue;
    }
    if (!inCluster) {
      ++count;
      state = 0;
    } else if (utf8proc_grapheme_break_stateful(previous, current, &state)) {
      ++count;
    }
    inCluster = true;
    previous = current;
    at += length;
  }
  return count;
}

}  // namespace platform
