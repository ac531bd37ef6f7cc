#pragma once
// Any error as the kit's public error: what the integrator's onError
// receives for an error that is not already an IdvError.

#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "public-api/idv_error.h"

namespace core {

// A genericException error with errorMessage(error) and a new identifier.
portica::IdvError makeIdvError(const std::exception_ptr& error);

// "<type>. <detail>": the unqualified type name, then for an IdvError its
// type's case name, ": " and its message; for others the description's case
// name and debugDescription sentence joined by ". " when the description
// has them (decoding errors do), else the whole description.
std::string errorMessage(const std::exception_ptr& error);

// The groups of the first match of the pattern in the text, skipping those
// that took no part; empty when the pattern does not compile or nothing
// matches.
std::vector<std::string> regexCaptures(std::string_view pattern, std::string_view text);

}  // namespace core
