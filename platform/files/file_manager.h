#pragma once
// The application's directories as the file manager hands them out. Callers
// work on the folders with std::filesystem; a manager of their own with other
// folders lets tests put everything in a temporary place.

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/coding/data.h"

namespace platform {

class FileManager {
 public:
  // The host application's: caches in userCacheHome() / applicationName().
  static std::shared_ptr<const FileManager> defaultManager();

  // A manager whose caches directory is the given one; nullopt: the user
  // has no caches directory.
  explicit FileManager(std::optional<std::filesystem::path> cachesDirectory);

  // The user's caches directory (it may not exist yet); nothing when there
  // is none.
  const std::optional<std::filesystem::path>& cachesDirectory() const { return cachesDirectory_; }

  // The whole of a regular file; nothing when it cannot be opened or read,
  // or is no regular file. Opening never blocks (a FIFO in place of the file
  // is no file).
  static std::optional<Data> contents(const std::filesystem::path& file);

 private:
  std::optional<std::filesystem::path> cachesDirectory_;
};

}  // namespace platform
