/*
 * Supplies the two streams made by InputStream's factories: one serves bytes it owns, the other
 * reads a file through C stdio. In both, read() gives -1 unless the stream is open. Only the file
 * stream can record an error, and once it has, open() does nothing and further reads fail too.
 */
#include "Core/network/input_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace core {

namespace {

class DataInputStream : public InputStream {
 public:
  explicit DataInputStream(platform::Data data) : data_(std::move(data)) {}

  void open() override { open_ = true; }
  void close() override { open_ = false; }
  bool hasBytesAvailable() const override { return open_ && position_ < data_.size(); }
  long read(std::uint8_t* buffer, std::size_t maxLength) override {
    if (!open_) return -1;
    // position_ never passes the size, so the subtraction cannot wrap. With 10 bytes, position 8
    // and maxLength 1024 this copies 2; the next read copies 0.
    const std::size_t count = std::min(maxLength, data_.size() - position_);
    std::memcpy(buffer, data_.bytes.data() + position_, count);
    position_ += count;
    return static_cast<long>(count);
  }
  std::exception_ptr streamError() const override { return nullptr; }

 private:
  platform::Data data_;
  std::size_t position_ = 0;
  bool open_ = false;
};

class FileInputStream : public InputStream {
 public:
  explicit FileInputStream(std::filesystem::path path) : path_(std::move(path)) {}
  ~FileInputStream() override { close(); }

  void open() override {
    // Opening twice keeps the file already open instead of leaking it, and a failed stream is not
    // tried again.
    if (file_ || error_) return;
    file_ = std::fopen(path_.c_str(), "rb");
    if (!file_) fail(errno);
  }
  void close() override {
    if (file_) std::fclose(file_);
    file_ = nullptr;
  }
  // atEnd_ is set by read() alone, so an empty file reports bytes available until its first read
  // returns 0.
  bool hasBytesAvailable() const override { return file_ && !error_ && !atEnd_; }
  long read(std::uint8_t* buffer, std::size_t maxLength) override {
    if (!file_ || error_) return -1;
    const std::size_t count = std::fread(buffer, 1, maxLength, file_);
    // Tested before the count is used, so bytes read just ahead of an error are not handed out.
    if (std::ferror(file_)) {
      fail(errno);
      return -1;
    }
    // A 2048-byte file read in chunks of 1024 fills two buffers without meeting the end; a third
    // read returns 0 and sets the flag.
    if (count < maxLength && std::feof(file_)) atEnd_ = true;
    return static_cast<long>(count);
  }
  std::exception_ptr streamError() const override { return error_; }

 private:
  void fail(int code) {
    // errno may be 0 here, which would read as success, so EIO takes its place.
    error_ = std::make_exception_ptr(std::system_error(
        code != 0 ? code : EIO, std::generic_category(), "Cannot read " + path_.string()));
  }

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::exception_ptr error_;
  bool atEnd_ = false;
};

}  // namespace

std::unique_ptr<InputStream> InputStream::withData(platform::Data data) {
  return std::make_unique<DataInputStream>(std::move(data));
}

std::unique_ptr<InputStream> InputStream::withFile(std::filesystem::path path) {
  // An empty path is refused at once, whereas a missing file is noticed only by open().
  if (path.empty()) return nullptr;
  return std::make_unique<FileInputStream>(std::move(path));
}

}  // namespace core
