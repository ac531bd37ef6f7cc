/*
 * Wraps one of three kinds in a throwable value that carries no other data. The static factories
 * choose the kind, and what(), equality and the hash are all derived from it, so two errors of the
 * same kind are interchangeable and can serve as keys in unordered containers.
 */
#pragma once
// Errors of native capture modules. The base class raises only
// invalidModuleInput; the others are offered to derived modules.

#include <cstddef>
#include <functional>
#include <string_view>

#include "public-api/kit_error.h"

namespace core {

class SDKCaptureModuleError : public portica::KitError {
 public:
  enum class Kind { invalidModuleInput, translationsNotAvailable, presenterNotAvailable };

  explicit SDKCaptureModuleError(Kind kind) : kind_(kind) {}

  static SDKCaptureModuleError invalidModuleInput() {
    return SDKCaptureModuleError(Kind::invalidModuleInput);
  }
  static SDKCaptureModuleError translationsNotAvailable() {
    return SDKCaptureModuleError(Kind::translationsNotAvailable);
  }
  static SDKCaptureModuleError presenterNotAvailable() {
    return SDKCaptureModuleError(Kind::presenterNotAvailable);
  }

  Kind kind() const { return kind_; }
  const char* what() const noexcept override;
  std::string_view typeName() const override { return "Core.SDKCaptureModuleError"; }

  bool operator==(const SDKCaptureModuleError& other) const { return kind_ == other.kind_; }

 private:
  Kind kind_;
};

}  // namespace core

template <>
struct std::hash<core::SDKCaptureModuleError> {
  // Uses nothing but the kind, as operator== does; hashing something that equality ignores would
  // let equal errors land in different buckets.
  std::size_t operator()(const core::SDKCaptureModuleError& error) const noexcept {
    return std::hash<int>{}(static_cast<int>(error.kind()));
  }
};
