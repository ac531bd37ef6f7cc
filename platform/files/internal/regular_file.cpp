#include "platform/files/internal/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace platform::internal {

std::optional<Data> readRegularFile(int directory, const std::filesystem::path& file, int flags,
                                    std::size_t maximumSize, bool ownOnly) {
  const int descriptor =
      ::openat(directory, file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags);
  if (descriptor < 0) return std::nullopt;
  std::optional<Data> read;
  struct stat status {};
  // Checked on the descriptor that is read.
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::uintmax_t>(status.st_size) <= maximumSize &&
      (!ownOnly || (status.st_uid == ::geteuid() && (status.st_mode & 022) == 0))) {
    // Sized once from the file; a file that grows meanwhile is read on, up
    // to the bound.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) {
        if (filled > maximumSize) break;
        bytes.resize(bytes.size() * 2);
      }
      const auto count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) break;
      if (count == 0) {
        if (filled > maximumSize) break;
        bytes.resize(filled);
        read.emplace(std::move(bytes));
        break;
      }
      filled += static_cast<std::size_t>(count);
      // A regular file gives less than asked only at its end: read whole at
      // its known size, it needs no further read to find that end.
      if (filled == static_cast<std::size_t>(status.st_size) && filled < bytes.size()) {
        bytes.resize(filled);
        read.emplace(std::move(bytes));
        break;
      }
    }
  }
  ::close(descriptor);
  return read;
}

}  // namespace platform::internal
