#include "platform/files/file_manager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/application_directories.h"

namespace platform {

std::shared_ptr<const FileManager> FileManager::defaultManager() {
  static const auto shared =
      std::make_shared<const FileManager>(userCacheHome() / applicationName());
  return shared;
}

FileManager::FileManager(std::optional<std::filesystem::path> cachesDirectory)
    : cachesDirectory_(std::move(cachesDirectory)) {}

std::optional<Data> FileManager::contents(const std::filesystem::path& file) {
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::optional<Data> read;
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    // Sized once from the file; a file that grows meanwhile is read on.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
      if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
      const auto count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
      if (count < 0 && errno == EINTR) continue;
      if (count < 0) break;
      if (count == 0) {
        bytes.resize(filled);
        read.emplace(std::move(bytes));
        break;
      }
      filled += static_cast<std::size_t>(count);
    }
  }
  ::close(descriptor);
  return read;
}

}  // namespace platform
