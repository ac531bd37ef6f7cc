/*
 * Chooses a stream for an upload source and drains a stream into one buffer. An empty path fails
 * while the stream is being made, with streamNil; a missing or unreadable file fails later, when
 * encodeBodyStream opens or reads it.
 */
#include "Core/network/input_stream_utility.h"

#include <array>

namespace core {

std::unique_ptr<InputStream> InputStreamUtility::getInputStream(const Source& source,
                                                                const FileManaging&) {
  std::unique_ptr<InputStream> stream;
  if (const auto* file = std::get_if<Source::File>(&source.value)) {
    stream = InputStream::withFile(file->url);
  } else {
    stream = InputStream::withData(std::get<Source::DataValue>(source.value).value);
  }
  if (!stream) throw InputStreamError::streamNil();
  return stream;
}

platform::Data InputStreamUtility::encodeBodyStream(InputStream& stream) {
  stream.open();
  // A source that cannot even be opened is a failure, not an empty upload.
  if (auto error = stream.streamError()) {
    // The caller owns the stream and may keep it, so it is closed before the rethrow leaves the
    // function.
    stream.close();
    std::rethrow_exception(error);
  }
  platform::Data result;
  while (stream.hasBytesAvailable()) {
    std::array<std::uint8_t, 1024> buffer{};
    const long count = stream.read(buffer.data(), buffer.size());
    if (auto error = stream.streamError()) {
      stream.close();
      std::rethrow_exception(error);
    }
    // Reached with 0 when the end shows only on reading, as for an empty file.
    if (count <= 0) break;
    result.bytes.insert(result.bytes.end(), buffer.begin(), buffer.begin() + count);
  }
  stream.close();
  return result;
}

}  // namespace core
