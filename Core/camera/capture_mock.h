#pragma once
// A camera test double a developer asks for: a photo or a video to deliver
// (by URL) or a failure with a message. Carried in the developer overrides;
// the camera's capture chooses and builds the doubles.
//
// JSON: an object with one of the members "photo", "video" or "error", whose
// value is an object with the member "_0" holding the payload:
//   {"photo": {"_0": "https://example.com/face.jpg"}}

#include <string>
#include <variant>

#include "platform/coding/coding_fwd.h"

namespace core {

struct CaptureMock {
  struct Photo {
    std::string url;
  };
  // Refused by photo capture.
  struct Video {
    std::string url;
  };
  struct Error {
    std::string message;
  };

  std::variant<Photo, Video, Error> value;

  // Members other than the three cases are ignored; unless exactly one case
  // remains, a type mismatch "Invalid number of keys found, expected one.".
  static CaptureMock decode(const platform::Decoder& decoder);
  void encode(platform::Encoder& encoder) const;
};

}  // namespace core
