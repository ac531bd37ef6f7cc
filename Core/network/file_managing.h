#pragma once
// The few file operations the kit asks of the file system, behind an
// interface so that callers can be tested.

#include <filesystem>
#include <memory>
#include <string>

namespace core {

class FileManaging {
 public:
  virtual ~FileManaging() = default;
  virtual bool fileExists(const std::string& path) const = 0;
  // Removes the file or directory tree; fails when there is nothing to remove.
  virtual void removeItem(const std::filesystem::path& url) const = 0;
};

class FileManager : public FileManaging {
 public:
  static std::shared_ptr<FileManager> defaultManager();

  bool fileExists(const std::string& path) const override;
  void removeItem(const std::filesystem::path& url) const override;
};

}  // namespace core
