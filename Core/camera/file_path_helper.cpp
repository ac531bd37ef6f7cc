#include "Core/camera/file_path_helper.h"

namespace core {

std::string videoFileName(const platform::DateFormatter& formatter, platform::Date date,
                          std::optional<char> cameraId) {
  return "vid" + formatter.string(date) + "_id" + std::string(1, cameraId.value_or('0')) + ".mp4";
}

}  // namespace core
