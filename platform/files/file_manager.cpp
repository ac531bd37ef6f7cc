#include "platform/files/file_manager.h"

#include "platform/files/application_directories.h"

namespace platform {

std::shared_ptr<const FileManager> FileManager::defaultManager() {
  static const auto shared =
      std::make_shared<const FileManager>(userCacheHome() / applicationName());
  return shared;
}

FileManager::FileManager(std::optional<std::filesystem::path> cachesDirectory)
    : cachesDirectory_(std::move(cachesDirectory)) {}

}  // namespace platform
