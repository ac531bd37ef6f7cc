#pragma once
// How the kit names and describes any error, for messages, log records and
// error reports alike. Errors travel as std::exception_ptr.
//
// Some platform errors are error objects: they carry a domain, an integer
// code and user information, as the platform's URL session and file system
// report them (see errorObject).

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "Core/foundation/untyped_value.h"

namespace core {

// The type of the error with the deliverable (or namespace) that declares it
// first, joined by dots: "Core.NetworkError" for the kit's own errors (their
// typeName()), "platform.DecodingError" and "std.runtime_error" for others.
// ABI tags and inline namespaces such as "__cxx11" are left out. Empty for a
// null pointer.
std::string qualifiedTypeName(const std::exception_ptr& error);

// The last piece of the qualified name: "NetworkError", "DecodingError".
std::string unqualifiedTypeName(const std::exception_ptr& error);

// The error's text form:
//  - decoding errors: `keyNotFound(<path>, debugDescription: "<sentence>")`,
//    with the case name of their kind and, for a missing key, the key at
//    the end of the path; encoding errors likewise as `invalidValue(...)`;
//  - any other std::exception, the kit's errors included: what();
//  - anything else thrown: "unknown error"; a null pointer: "nil".
std::string errorDescription(const std::exception_ptr& error);

struct ErrorObject {
  std::string domain;
  std::int64_t code = 0;
  UntypedMap userInfo;
};

// The error as an error object, or none when it is not one:
//  - platform::URLError: domain "URLErrorDomain", code the position of its
//    Code case, user information "failingURL" and "description";
//  - std::filesystem::filesystem_error: domain "FileSystemErrorDomain", the
//    system's error number, user information "path" (and "path2" when the
//    operation named two) and "description";
//  - any other std::system_error: domain "POSIXErrorDomain" for system error
//    numbers (else the name of the error's category), the error's value and
//    user information "description".
std::optional<ErrorObject> errorObject(const std::exception_ptr& error);

}  // namespace core
