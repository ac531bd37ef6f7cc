/*
 * Manages the capture folder on disk and builds the names of the videos. Creating and clearing the
 * folder both start from the same computed path and inspect that path without following links.
 * File system errors are collected in error codes, so they end in an empty result or a skipped
 * item.
 */
#include "Core/camera/file_path_helper.h"

#include <system_error>

#include "Core/foundation/kit_identity.h"

namespace core {
namespace {

namespace fs = std::filesystem;

// symlink_status looks at the link itself, so a link to a directory gives false, as does a path
// that can't be examined.
bool isDirectoryItself(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(fs::symlink_status(path, error));
}

}  // namespace

FilePathHelper::FilePathHelper(std::shared_ptr<const platform::FileManager> fileManager)
    : fileManager(std::move(fileManager)) {}

std::optional<fs::path> FilePathHelper::directoryURL() const {
  const auto& caches = fileManager->cachesDirectory();
  if (!caches) return std::nullopt;
  return *caches / (std::string(kitIdentifierPrefix) + "capture-media");
}

std::optional<fs::path> FilePathHelper::captureMediaDirectory() const {
  auto directory = directoryURL();
  if (!directory) return std::nullopt;
  std::error_code error;
  fs::create_directories(*directory, error);
  // create_directories also succeeds when the path is a link to an existing directory, so the
  // second test is what rejects links.
  if (error || !isDirectoryItself(*directory)) return std::nullopt;
  // Recordings of the user's face are for the user alone.
  fs::permissions(*directory, fs::perms::owner_all, fs::perm_options::replace, error);
  return directory;
}

void FilePathHelper::removeOrphanedCaptureMedia() const {
  const auto directory = directoryURL();
  if (!directory) return;
  std::error_code error;
  const auto status = fs::symlink_status(*directory, error);
  if (!fs::exists(status)) return;
  if (!fs::is_directory(status)) {
    // A link or a file in the folder's place: it goes, what it names stays.
    fs::remove(*directory, error);
    return;
  }
  for (fs::directory_iterator item(*directory, error), end; !error && item != end;
       item.increment(error)) {
    // remove_all deletes links themselves and never descends through one.
    std::error_code ignored;
    // Uses its own error code so that one item that can't be deleted doesn't end the loop, which
    // stops on iteration errors.
    fs::remove_all(item->path(), ignored);
  }
}

const platform::DateFormatter& videoNameDateFormatter() {
  static const platform::DateFormatter formatter("yyyy.MM.dd-HH.mm.ss.SS");
  return formatter;
}

std::string videoFileName(const platform::DateFormatter& formatter, platform::Date date,
                          std::optional<char> cameraId) {
  // Camera '2' gives a name ending in "_id2.mp4".
  return "vid" + formatter.string(date) + "_id" + std::string(1, cameraId.value_or('0')) + ".mp4";
}

}  // namespace core
