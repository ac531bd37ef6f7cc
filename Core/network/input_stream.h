#pragma once
// A source of bytes read in chunks: a file or bytes in memory. Made closed;
// open() before reading. A failure is kept as the stream's error.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>

#include "platform/coding/data.h"

namespace core {

class InputStream {
 public:
  virtual ~InputStream() = default;

  static std::unique_ptr<InputStream> withData(platform::Data data);
  static std::unique_ptr<InputStream> withFile(std::filesystem::path path);

  virtual void open() = 0;
  virtual void close() = 0;
  // True while the stream is open, has not failed and has not reached its end.
  virtual bool hasBytesAvailable() const = 0;
  // Up to `maxLength` bytes into `buffer`: the count read, 0 at the end, -1
  // on failure.
  virtual long read(std::uint8_t* buffer, std::size_t maxLength) = 0;
  // The failure met by open() or read(), or null.
  virtual std::exception_ptr streamError() const = 0;
};

}  // namespace core
