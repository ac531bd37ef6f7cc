#pragma once
// A multipart/form-data body written part by part. Copies of one form share
// its buffer, so appends through any copy reach them all; a form is not
// synchronised (one writer at a time). The closing boundary is never written
// into the buffer: the request body adds it (PralixMultipartRequest).
//
// Names, file names and values are written exactly as given.

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Core/foundation/untyped_value.h"
#include "Core/network/input_stream_utility.h"
#include "platform/coding/data.h"
#include "platform/coding/uuid.h"

namespace core {

struct FormData {
  struct MimeType {
    enum class ImageType { jpeg };
    enum class VideoType { mp4 };
    struct Image {
      ImageType type = ImageType::jpeg;
      bool operator==(const Image&) const = default;
    };
    struct Video {
      VideoType type = VideoType::mp4;
      bool operator==(const Video&) const = default;
    };
    struct Json {
      bool operator==(const Json&) const = default;
    };

    std::variant<Image, Video, Json> value;

    static MimeType image(ImageType type) { return {Image{type}}; }
    static MimeType video(VideoType type) { return {Video{type}}; }
    static MimeType json() { return {Json{}}; }

    // "image/jpeg", "video/mp4" or "application/json".
    std::string contentType() const;
    bool operator==(const MimeType&) const = default;
  };

  std::shared_ptr<std::vector<std::uint8_t>> data;
  // Without the leading hyphens.
  std::string boundary;

  // The boundary is the identifier's 36-character upper-case text.
  explicit FormData(const platform::UUID& boundary);
  FormData(const platform::UUID& boundary, const std::map<std::string, std::string>& parameters);

  // One text part per entry.
  void add(const std::map<std::string, std::string>& parameters);
  void add(const std::string& value, const std::string& name);
  // A part holding the dictionary as pretty-printed JSON; a dictionary that
  // is not valid JSON leaves the part's content empty.
  void add(const UntypedMap& dictionary, const std::string& name);
  // A file part. The whole source is read first: a failure leaves the form
  // unchanged.
  void add(const InputStreamUtility::Source& source, const std::string& name,
           const std::string& fileName, const MimeType& mimeType);

 private:
  void append(std::string_view text);
  void append(const platform::Data& bytes);
};

}  // namespace core
