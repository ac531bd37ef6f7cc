#pragma once
// Names the calling thread as the system shows it (/proc, debuggers), so
// the kit's threads can be told apart from a host's and counted per pool.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The system keeps 15 bytes of a name.
inline constexpr std::size_t maximumThreadNameLength = 15;

// The name a queue labelled `label` gives its threads: the label's last
// dot-separated part ("com.example.queue.uploads" names "uploads"), cut to
// what the system keeps.
std::string threadNameOfLabel(std::string_view label);

// Names the calling thread; a name too long is cut.
void nameThisThread(std::string_view name);

}  // namespace platform
