/*
 * Defines the error value for a step tag that matches no kind, created through a static factory
 * because the constructor is private. Equality and the hash both depend on the kind alone, so the
 * error can serve as a key in unordered containers.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "public-api/kit_error.h"

namespace portica {

// A step in a parameter set whose type tag names no step kind.
class AnyStepError final : public KitError {
 public:
  enum class Kind { unprocessableStep };

  static AnyStepError unprocessableStep() { return AnyStepError(Kind::unprocessableStep); }

  Kind kind() const { return kind_; }
  const char* what() const noexcept override { return "unprocessableStep"; }
  std::string_view typeName() const override { return "Portica.AnyStepError"; }

  bool operator==(const AnyStepError& other) const { return kind_ == other.kind_; }

 private:
  explicit AnyStepError(Kind kind) : kind_(kind) {}
  Kind kind_;
};

}  // namespace portica

template <>
struct std::hash<portica::AnyStepError> {
  std::size_t operator()(const portica::AnyStepError& error) const noexcept {
    // Has to use the same field as operator==, since equal errors must hash equally.
    return std::hash<portica::AnyStepError::Kind>{}(error.kind());
  }
};
