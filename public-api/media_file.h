#pragma once

#include <string>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/data.h"

namespace portica {

// One captured file with the file type its module reported.
struct MediaFile {
  platform::Data fileData;
  std::string fileType;

  // "fileData" is always standard Base64 text with padding, whatever the
  // encoder does with data.
  void encode(platform::Encoder& encoder) const;
};

}  // namespace portica
