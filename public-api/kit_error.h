#pragma once
// The base of the kit's own error types: callers that report an error need
// its type's name as well as its message.

#include <exception>
#include <string_view>

namespace portica {

class KitError : public std::exception {
 public:
  virtual std::string_view typeName() const = 0;
};

}  // namespace portica
