#pragma once
// What an HTTP answer's head says of the bytes of a network video that its
// body carries: the status, where the body lies in the resource, the
// resource's length, and the validator that names its version.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/http/url_request.h"

namespace platform::detail {

struct StreamAnswer {
  int status = 0;
  // A Content-Range of "bytes first-last/total" (the total possibly "*"),
  // read only when well formed; `first` and `last` are then both set.
  std::optional<std::uint64_t> first;
  std::optional<std::uint64_t> last;
  std::optional<std::uint64_t> rangeTotal;
  // A Content-Range was sent, read or not: a body it cannot place is no
  // whole body either.
  bool rangeSent = false;
  // A 416's "bytes */total".
  std::optional<std::uint64_t> unsatisfiedTotal;
  // The body's length, from Content-Length unless the body is compressed.
  std::optional<std::uint64_t> bodyLength;
  // The validators as sent: an ETag, and a Last-Modified date.
  std::optional<std::string> entityTag;
  std::optional<std::string> lastModified;
};

StreamAnswer answerOf(const HTTPURLResponse& response);

}  // namespace platform::detail
