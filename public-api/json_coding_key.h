#pragma once
// The key type of the members of an any-JSON object: any string is a key, no
// integer is.

#include <optional>
#include <string>

namespace portica {

class JSONCodingKey {
 public:
  static std::optional<JSONCodingKey> create(std::string key) {
    return JSONCodingKey(std::move(key));
  }
  static std::optional<JSONCodingKey> create(int) { return std::nullopt; }

  const std::string& stringValue() const { return key_; }
  std::optional<int> intValue() const { return std::nullopt; }

 private:
  explicit JSONCodingKey(std::string key) : key_(std::move(key)) {}
  std::string key_;
};

}  // namespace portica
