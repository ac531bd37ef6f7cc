#pragma once
// A captured file handed to the integrator while a run is in progress,
// with the key of the module run that produced it. Encodable, never decoded.

#include <string>

#include "platform/coding/coding_fwd.h"
#include "public-api/media_file.h"

namespace portica {

class MediaResult {
 public:
  virtual ~MediaResult() = default;

  virtual const std::string& key() const = 0;
  virtual const MediaFile& mediaFile() const = 0;
  virtual void encode(platform::Encoder& encoder) const = 0;

 protected:
  MediaResult() = default;
  MediaResult(const MediaResult&) = default;
  MediaResult& operator=(const MediaResult&) = default;
};

}  // namespace portica
