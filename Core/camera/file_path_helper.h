#pragma once
// Where recorded videos go and how they are named.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/coding/date.h"
#include "platform/coding/date_formatter.h"

namespace core {

class FilePathHelping {
 public:
  virtual ~FilePathHelping() = default;
  virtual std::optional<std::filesystem::path> captureMediaDirectory() const = 0;
  virtual void removeOrphanedCaptureMedia() const = 0;
};

// "vid<date>_id<camera>.mp4", the camera being "0" when none is set.
std::string videoFileName(const platform::DateFormatter& formatter, platform::Date date,
                          std::optional<char> cameraId);

}  // namespace core
