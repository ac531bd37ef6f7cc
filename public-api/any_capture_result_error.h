/*
 * Defines the error thrown when a type tag matches no known capture result, with equality and a
 * hash that both rest on its kind alone.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "public-api/kit_error.h"

namespace portica {

// A wrapped capture result whose type tag names no result kind.
class AnyCaptureResultError final : public KitError {
 public:
  enum class Kind { resultTypeDoesNotExist };

  // The constructor is private, so outside code makes the error through this named function.
  static AnyCaptureResultError resultTypeDoesNotExist() {
    return AnyCaptureResultError(Kind::resultTypeDoesNotExist);
  }

  Kind kind() const { return kind_; }
  const char* what() const noexcept override { return "resultTypeDoesNotExist"; }
  std::string_view typeName() const override { return "Portica.AnyCaptureResultError"; }

  bool operator==(const AnyCaptureResultError& other) const { return kind_ == other.kind_; }

 private:
  explicit AnyCaptureResultError(Kind kind) : kind_(kind) {}
  Kind kind_;
};

}  // namespace portica

// Lets the error be a key in unordered containers. Hashing only the kind agrees with operator==,
// so equal errors hash alike; a field added to one must be considered for the other.
template <>
struct std::hash<portica::AnyCaptureResultError> {
  std::size_t operator()(const portica::AnyCaptureResultError& error) const noexcept {
    return std::hash<portica::AnyCaptureResultError::Kind>{}(error.kind());
  }
};
