#pragma once
// Where recorded videos go: one folder of the kit's own in the application's
// caches, readable by the user alone, emptied at the start of every run.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/coding/date.h"
#include "platform/coding/date_formatter.h"
#include "platform/files/file_manager.h"

namespace core {

class FilePathHelping {
 public:
  virtual ~FilePathHelping() = default;
  virtual std::optional<std::filesystem::path> captureMediaDirectory() const = 0;
  virtual void removeOrphanedCaptureMedia() const = 0;
};

class FilePathHelper : public FilePathHelping {
 public:
  explicit FilePathHelper(std::shared_ptr<const platform::FileManager> fileManager);

  // The folder, created (with its parents) when missing and set to mode
  // 0700; nothing when there are no caches or the folder cannot be made, or
  // when its place holds a symbolic link or a file: videos are never written
  // through a link to somewhere else.
  std::optional<std::filesystem::path> captureMediaDirectory() const override;
  // Removes everything in the folder and creates nothing. Links are removed,
  // never followed: nothing outside the folder is touched, also when the
  // folder's own place holds a link (the link goes instead). Failures leave
  // the item for the next run.
  void removeOrphanedCaptureMedia() const override;

  std::shared_ptr<const platform::FileManager> fileManager;

 private:
  std::optional<std::filesystem::path> directoryURL() const;
};

// "yyyy.MM.dd-HH.mm.ss.SS" in the device's time zone: the date part of video
// file names. One for the whole process.
const platform::DateFormatter& videoNameDateFormatter();

// "vid<date>_id<camera>.mp4", the camera being "0" when none is set.
std::string videoFileName(const platform::DateFormatter& formatter, platform::Date date,
                          std::optional<char> cameraId);

}  // namespace core
