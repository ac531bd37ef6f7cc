#pragma once
// The kit's own version, the reverse-DNS prefix of its queue labels and the
// prefix of its library files.

#include <string_view>

namespace core {

inline constexpr std::string_view kitVersion = "100.16.0";
inline constexpr std::string_view kitIdentifierPrefix = "com.pralix.sdk.";
// Every library file the kit installs starts with it (libidentitykit_core.so),
// so none clashes with another package's and a crash report can tell the
// kit's frames from the host's. The build names the files from this line.
inline constexpr std::string_view kitLibraryFilePrefix = "libidentitykit_";

}  // namespace core
