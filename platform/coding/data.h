#pragma once
// Binary data, coded in JSON as Base64 text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Data {
  std::vector<std::uint8_t> bytes;

  Data() = default;
  explicit Data(std::vector<std::uint8_t> b) : bytes(std::move(b)) {}
  // The bytes of a text, unchanged (UTF-8 stays UTF-8).
  static Data fromString(std::string_view text);
  std::string toString() const;

  std::size_t size() const { return bytes.size(); }
  bool empty() const { return bytes.empty(); }

  // Standard alphabet with padding.
  std::string base64EncodedString() const;
  // Strict: the standard alphabet, padding required, no white space.
  static std::optional<Data> fromBase64(std::string_view text);

  bool operator==(const Data&) const = default;
};

}  // namespace platform
