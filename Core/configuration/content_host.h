#pragma once
// The content host: where the kit's translation files (and hosted pages)
// are served from. Its address is a setting, KIT_CONTENT_HOST_URL ("scheme://
// host[:port]", no path), read on every call.

#include <optional>
#include <string>

namespace core {

// The setting when it names an https host, or a plain http one on this
// machine only; none otherwise (unset, not a URL, or a remote plain http host,
// whose texts anyone on the way could change).
std::optional<std::string> contentHostAddress();

// Why contentHostAddress() gives none, naming the setting; empty when it
// gives one. The value itself is not repeated.
std::string contentHostProblem();

}  // namespace core
