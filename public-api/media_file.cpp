/*
 * Writes a captured file as a JSON object, turning its bytes into Base64 text first.
 */
#include "public-api/media_file.h"

#include "platform/coding/coding.h"

namespace portica {

void MediaFile::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("fileData", fileData.base64EncodedString());
  object.encode("fileType", fileType);
}

}  // namespace portica
