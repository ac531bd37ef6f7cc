#pragma once
// The file that a media callback, upload or download event is about.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// The Status of MediaCallbackEvent, UploadEvent and DownloadEvent: three
// distinct types with these cases.
#define EVENTLINE_FILE_EVENT_STATUS_CASES(X) \
  X(started, "Started")                      \
  X(completed, "Completed")                  \
  X(error, "Error")                          \
  X(timeout, "Timeout")

#define EVENTLINE_FILE_TYPE_CASES(X) \
  X(file, "File")                    \
  X(snapshot, "Snapshot")            \
  X(bytecode, "Bytecode")            \
  X(mlModel, "MlModel")              \
  X(dataReference, "DataReference")

class FileInfo {
 public:
  enum class FileType { EVENTLINE_FILE_TYPE_CASES(PLATFORM_ENUM_CASE) };

  // `fileSizeKB` counts kilobytes of 1024 bytes.
  FileInfo(std::optional<FileType> fileType, std::optional<std::string> fileExtension,
           std::optional<std::int64_t> fileSizeKB, std::optional<std::string> fileName);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<FileType> fileType_;
  std::optional<std::string> fileExtension_;
  std::optional<std::int64_t> fileSizeKB_;
  std::optional<std::string> fileName_;
};

PLATFORM_RAW_VALUES(FileInfo::FileType, EVENTLINE_FILE_TYPE_CASES)

}  // namespace eventline
