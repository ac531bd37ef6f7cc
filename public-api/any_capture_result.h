#pragma once
// A capture result of any kind, coded with its type tag:
//   {"type": <result type>, "value": <Base64 of the result's own JSON>}
// The inner JSON is always made and read by a coder in its default settings.
// Reading also accepts the flat form, in which the result's own members
// stand beside "type" and "value" is missing or null.

#include <concepts>
#include <memory>
#include <utility>

#include "platform/coding/coding_fwd.h"
#include "public-api/capture_result.h"

namespace portica {

class AnyCaptureResult {
 public:
  template <class Result>
  requires std::derived_from<Result, CaptureResult>
  explicit AnyCaptureResult(Result result)
      : result_(std::make_shared<const Result>(std::move(result))) {}

  void encode(platform::Encoder& encoder) const;
  // Throws AnyCaptureResultError for an unknown type tag; errors of the
  // inner decoding pass through unchanged.
  static AnyCaptureResult decode(const platform::Decoder& decoder);

 private:
  std::shared_ptr<const CaptureResult> result_;
};

}  // namespace portica
