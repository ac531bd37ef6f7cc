/*
 * Stores what is known about a file and encodes it as one record, with each of the four facts
 * optional.
 */
#include "analytics-events/file_info.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// The size is expected in kilobytes already: a file of 2048 bytes is passed as 2, since no
// division happens here.
FileInfo::FileInfo(std::optional<FileType> fileType, std::optional<std::string> fileExtension,
                   std::optional<std::int64_t> fileSizeKB, std::optional<std::string> fileName)
    : fileType_(fileType),
      fileExtension_(std::move(fileExtension)),
      fileSizeKB_(fileSizeKB),
      fileName_(std::move(fileName)) {}

void FileInfo::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("fileType", &FileInfo::fileType_),
                       platform::field("fileExtension", &FileInfo::fileExtension_),
                       platform::field("fileSizeKB", &FileInfo::fileSizeKB_),
                       platform::field("fileName", &FileInfo::fileName_));
}

}  // namespace eventline
