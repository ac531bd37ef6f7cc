/*
 * Checks for files and removes files or trees through std::filesystem.
 */
#include "Core/network/file_managing.h"

#include <system_error>

namespace core {

std::shared_ptr<FileManager> FileManager::defaultManager() {
  static const auto shared = std::make_shared<FileManager>();
  return shared;
}

// The error_code overload makes a failed check answer false instead of throwing.
bool FileManager::fileExists(const std::string& path) const {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

void FileManager::removeItem(const std::filesystem::path& url) const {
  // symlink_status looks at the link itself, so a dangling link can be removed. The check is
  // needed because remove_all treats a missing path as success.
  if (!std::filesystem::exists(std::filesystem::symlink_status(url))) {
    throw std::filesystem::filesystem_error(
        "No such file", url, std::make_error_code(std::errc::no_such_file_or_directory));
  }
  std::filesystem::remove_all(url);
}

}  // namespace core
