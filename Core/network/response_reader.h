#pragma once
// What the caller of a send expects back: nothing (the body is not looked
// at) or a value decoded from the body.

#include <functional>
#include <optional>

#include "platform/coding/data.h"
#include "platform/coding/json_decoder.h"

namespace core {

class ResponseReader {
 public:
  using Decode = std::function<void(const platform::JSONDecoder&, const platform::Data&)>;

  static ResponseReader ignoringBody() { return ResponseReader({}); }

  // Decodes the body as T into `result`.
  template <class T>
  static ResponseReader into(std::optional<T>& result) {
    return ResponseReader(
        [&result](const platform::JSONDecoder& decoder, const platform::Data& body) {
          result.emplace(decoder.decode<T>(body));
        });
  }

  bool readsBody() const { return static_cast<bool>(decode_); }
  // Fails with the decoder's error.
  void read(const platform::JSONDecoder& decoder, const platform::Data& body) const {
    if (decode_) decode_(decoder, body);
  }

 private:
  explicit ResponseReader(Decode decode) : decode_(std::move(decode)) {}
  Decode decode_;
};

}  // namespace core
