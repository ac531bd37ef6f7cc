#pragma once
// URLs written into the source. Never for run-time input.

#include <string_view>

#include "platform/http/url.h"

namespace core {

// The URL of a constant text; stops the process when the text is not a URL.
platform::URL constantURL(std::string_view text);

}  // namespace core
