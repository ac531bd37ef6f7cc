/*
 * Ties the default manager to the user's cache folder and reads whole files through the shared
 * regular-file reader.
 */
#include "platform/files/file_manager.h"

#include <fcntl.h>

#include <cstdint>

#include "platform/files/application_directories.h"
#include "platform/files/internal/regular_file.h"

namespace platform {

std::shared_ptr<const FileManager> FileManager::defaultManager() {
  // Built once, at the first call: later changes to HOME or XDG_CACHE_HOME do not move it.
  static const auto shared =
      std::make_shared<const FileManager>(userCacheHome() / applicationName());
  return shared;
}

FileManager::FileManager(std::optional<std::filesystem::path> cachesDirectory)
    : cachesDirectory_(std::move(cachesDirectory)) {}

std::optional<Data> FileManager::contents(const std::filesystem::path& file) {
  return internal::readRegularFile(AT_FDCWD, file, 0, SIZE_MAX);
}

}  // namespace platform
