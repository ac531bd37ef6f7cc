#pragma once
// A 128-bit universally unique identifier.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class UUID {
 public:
  // A new random (version 4) identifier.
  UUID();
  explicit UUID(std::array<std::uint8_t, 16> bytes) : bytes_(bytes) {}

  // Reads the 36-character form (groups of 8, 4, 4, 4 and 12 hexadecimal
  // digits joined by hyphens) in either case.
  static std::optional<UUID> fromString(std::string_view text);
  // The 36-character form in upper case.
  std::string uuidString() const;

  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
  auto operator<=>(const UUID&) const = default;

 private:
  std::array<std::uint8_t, 16> bytes_;
};

}  // namespace platform

template <>
struct std::hash<platform::UUID> {
  std::size_t operator()(const platform::UUID& uuid) const noexcept;
};
