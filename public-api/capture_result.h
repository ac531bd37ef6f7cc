#pragma once
// What one completed capture step produced. Every result kind also decodes
// itself with a static `decode`.

#include <string>

#include "platform/coding/coding_fwd.h"

namespace portica {

class CaptureResult {
 public:
  virtual ~CaptureResult() = default;

  // The kind of the result.
  virtual const std::string& type() const = 0;
  virtual void encode(platform::Encoder& encoder) const = 0;

 protected:
  CaptureResult() = default;
  CaptureResult(const CaptureResult&) = default;
  CaptureResult& operator=(const CaptureResult&) = default;
};

}  // namespace portica
