#pragma once
// Reading a whole upload source (a file or bytes in memory) through an
// input stream.

#include <filesystem>
#include <memory>
#include <variant>

#include "Core/network/file_managing.h"
#include "Core/network/input_stream.h"
#include "platform/coding/data.h"

namespace core {

struct InputStreamUtility {
  struct Source {
    struct File {
      std::filesystem::path url;
      bool operator==(const File&) const = default;
    };
    struct DataValue {
      platform::Data value;
      bool operator==(const DataValue&) const = default;
    };

    std::variant<File, DataValue> value;

    static Source file(std::filesystem::path url) { return {File{std::move(url)}}; }
    static Source data(platform::Data value) { return {DataValue{std::move(value)}}; }
    bool operator==(const Source&) const = default;
  };

  // No stream could be made for the source.
  class InputStreamError : public std::exception {
   public:
    enum class Kind { streamNil };
    static InputStreamError streamNil() { return InputStreamError(); }
    Kind kind() const { return Kind::streamNil; }
    const char* what() const noexcept override { return "streamNil"; }
    bool operator==(const InputStreamError&) const { return true; }

   private:
    InputStreamError() = default;
  };

  // An unopened stream over the source; the file manager is not consulted
  // and no existence check is made.
  static std::unique_ptr<InputStream> getInputStream(const Source& source,
                                                     const FileManaging& fileManager);
  // Every byte of the stream, read in chunks of 1024 bytes. Fails with the
  // stream's own error (a file that cannot be opened included); the stream
  // is closed either way.
  static platform::Data encodeBodyStream(InputStream& stream);
};

}  // namespace core
