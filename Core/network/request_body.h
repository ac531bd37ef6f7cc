#pragma once
// The body of a request: raw bytes sent unchanged, or a value encoded as JSON
// with the encoder of the client that sends it.

#include <functional>
#include <memory>
#include <optional>

#include "platform/coding/data.h"
#include "platform/coding/json_encoder.h"

namespace core {

class RequestBody {
 public:
  static RequestBody data(platform::Data bytes) {
    RequestBody body;
    body.bytes_ = std::move(bytes);
    return body;
  }

  template <class T>
  static RequestBody encodable(T value) {
    RequestBody body;
    auto shared = std::make_shared<const T>(std::move(value));
    body.encode_ = [shared](const platform::JSONEncoder& encoder) {
      return encoder.encode(*shared);
    };
    return body;
  }

  // The raw bytes, or null for an encodable value.
  const platform::Data* rawData() const { return bytes_ ? &*bytes_ : nullptr; }

  // The bytes to send; an encodable value fails with the encoder's error.
  platform::Data bytes(const platform::JSONEncoder& encoder) const {
    return bytes_ ? *bytes_ : encode_(encoder);
  }

 private:
  RequestBody() = default;
  std::optional<platform::Data> bytes_;
  std::function<platform::Data(const platform::JSONEncoder&)> encode_;
};

}  // namespace core
