#pragma once
// The snake-case key conversions of the coders' key strategies.

#include <string>
#include <string_view>

namespace platform {

// "customerUserHash" -> "customer_user_hash", "clientUUID" -> "client_uuid".
std::string convertToSnakeCase(std::string_view key);
// "customer_user_hash" -> "customerUserHash"; a single word stays unchanged.
std::string convertFromSnakeCase(std::string_view key);
// Whether `snake` converts to `key`, without building the conversion.
bool convertsFromSnakeCaseTo(std::string_view snake, std::string_view key);

}  // namespace platform
