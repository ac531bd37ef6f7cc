#pragma once
// The base URL a request goes to: scheme and host, no trailing slash.

#include <string>
#include <variant>

namespace core {

struct RequestHost {
  struct Custom {
    std::string value;
    bool operator==(const Custom&) const = default;
  };
  struct PralixEU {
    bool operator==(const PralixEU&) const = default;
  };
  struct PralixUS {
    bool operator==(const PralixUS&) const = default;
  };
  struct PralixCA {
    bool operator==(const PralixCA&) const = default;
  };

  std::variant<Custom, PralixEU, PralixUS, PralixCA> value;

  static RequestHost custom(std::string value) { return {Custom{std::move(value)}}; }
  static RequestHost pralixEU() { return {PralixEU{}}; }
  static RequestHost pralixUS() { return {PralixUS{}}; }
  static RequestHost pralixCA() { return {PralixCA{}}; }

  // A custom value unchanged, or the fixed regional base URL.
  std::string baseURL() const;

  bool operator==(const RequestHost&) const = default;
};

}  // namespace core
