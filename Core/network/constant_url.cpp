/*
 * Turns URL text fixed in the source into a URL, stopping the process if parsing fails.
 */
#include "Core/network/constant_url.h"

#include <string>

#include "platform/coding/fatal_error.h"

namespace core {

platform::URL constantURL(std::string_view text) {
  auto url = platform::URL::fromString(text);
  if (!url) platform::fatalError("Invalid constant URL: " + std::string(text));
  return *url;
}

}  // namespace core
