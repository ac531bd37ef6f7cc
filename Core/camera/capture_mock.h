#pragma once
// A scripted capture for the camera mocks: a photo to download, a video
// (which photo capture refuses), or a failure. In JSON an object with one
// member named by the case, holding {"_0": payload}:
//   {"photo": {"_0": "https://example.com/face.jpg"}}   {"error": {"_0": "No camera"}}

#include <string>
#include <variant>

#include "platform/coding/coding_fwd.h"
#include "platform/http/url.h"
#include "public-api/kit_error.h"

namespace core {

struct CaptureMock {
  struct Photo {
    platform::URL url;
  };
  struct Video {
    platform::URL url;
  };
  struct Error {
    std::string message;
  };

  std::variant<Photo, Video, Error> value;

  static CaptureMock photo(platform::URL url) { return {Photo{std::move(url)}}; }
  static CaptureMock video(platform::URL url) { return {Video{std::move(url)}}; }
  static CaptureMock error(std::string message) { return {Error{std::move(message)}}; }

  void encode(platform::Encoder& encoder) const;
  // A URL payload must be an absolute URL with a host; anything else is
  // data corrupted at "_0".
  static CaptureMock decode(const platform::Decoder& decoder);
};

// A failure the camera mocks were scripted with.
class CameraMockError : public portica::KitError {
 public:
  static CameraMockError message(std::string text) { return CameraMockError(std::move(text)); }

  const std::string& text() const { return text_; }
  // The text.
  const char* what() const noexcept override { return text_.c_str(); }
  std::string_view typeName() const override { return "Core.CameraMockError"; }

 private:
  explicit CameraMockError(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace core
