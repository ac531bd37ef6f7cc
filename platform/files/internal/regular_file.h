#pragma once
// Reading a whole regular file, shared by the file manager and private
// folders.

#include <cstddef>
#include <filesystem>
#include <optional>

#include "platform/coding/data.h"

namespace platform::internal {

// Opens `file` (relative to the folder `directory`, or AT_FDCWD) without
// blocking, so that a FIFO or a device in its place never holds the caller,
// with `flags` added, and reads it whole when it is a regular file of at most
// `maximumSize` bytes; with `ownOnly`, only when it also belongs to the
// effective user and neither its group nor others may write to it.
std::optional<Data> readRegularFile(int directory, const std::filesystem::path& file, int flags,
                                    std::size_t maximumSize, bool ownOnly = false);

}  // namespace platform::internal
