#pragma once
// The base of the kit's own error types: callers that report an error need
// its type's name as well as its message.

#include <exception>
#include <string_view>

namespace portica {

class KitError : public std::exception {
 public:
  // The deliverable that declares the type, then the type's path, joined by
  // dots: "Core.NetworkError", "Core.JWTTokenDecoder.JWTError". Error
  // reports take the deliverable as the error's module.
  virtual std::string_view typeName() const = 0;
};

}  // namespace portica
