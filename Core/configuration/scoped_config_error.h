#pragma once
// Why a scoped configuration could not be resolved or read.

#include <string>
#include <string_view>

#include "public-api/kit_error.h"

namespace core {

class ScopedConfigError : public portica::KitError {
 public:
  enum class Kind {
    // The configuration has no object under the type's root.
    invalidInput,
    // The scope value does not encode to a JSON object.
    invalidPoint,
    // Data that was to be a configuration is not a JSON object.
    invalidJSONData,
  };

  // "Config: <configuration>, root: <root>".
  static ScopedConfigError invalidInput(std::string input) {
    return ScopedConfigError(Kind::invalidInput, std::move(input));
  }
  // Carries the scope value's printed form.
  static ScopedConfigError invalidPoint(std::string point) {
    return ScopedConfigError(Kind::invalidPoint, std::move(point));
  }
  static ScopedConfigError invalidJSONData() {
    return ScopedConfigError(Kind::invalidJSONData, "invalidJSONData");
  }

  Kind kind() const { return kind_; }
  const char* what() const noexcept override { return text_.c_str(); }
  std::string_view typeName() const override { return "Core.ScopedConfigError"; }

 private:
  ScopedConfigError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
  Kind kind_;
  std::string text_;
};

}  // namespace core
