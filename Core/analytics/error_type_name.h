#pragma once
// The name of an error's type, as error reports carry it.

#include <exception>
#include <string>

#include "platform/coding/coding_fwd.h"

namespace core {

struct ErrorTypeName {
  explicit ErrorTypeName(std::string rawValue) : rawValue(std::move(rawValue)) {}
  // An error object's domain, else the unqualified name of the error's type
  // ("NetworkError").
  explicit ErrorTypeName(const std::exception_ptr& error);

  // The type of a record that carries no error.
  static ErrorTypeName loggedMessage() { return ErrorTypeName(std::string("LoggedMessage")); }

  std::string rawValue;

  void encode(platform::Encoder& encoder) const;
  bool operator==(const ErrorTypeName&) const = default;
};

}  // namespace core

template <>
struct std::hash<core::ErrorTypeName> {
  std::size_t operator()(const core::ErrorTypeName& name) const noexcept {
    return std::hash<std::string>{}(name.rawValue);
  }
};
