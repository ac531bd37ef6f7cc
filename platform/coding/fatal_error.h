#pragma once
#include <string_view>

namespace platform {

// Stops the process for a programming error: writes the message to standard
// error and aborts.
[[noreturn]] void fatalError(std::string_view message);

}  // namespace platform
