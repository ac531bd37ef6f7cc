/*
 * Reads the content host's address from the environment and accepts it only if it is https or
 * loopback, explaining a refusal separately. Nothing is cached.
 */
#include "Core/configuration/content_host.h"

#include "platform/environment/process_info.h"
#include "platform/http/url.h"

namespace core {

std::optional<std::string> contentHostAddress() {
  auto address = platform::ProcessInfo::environmentValue("KIT_CONTENT_HOST_URL");
  if (!address) return std::nullopt;
  while (!address->empty() && address->back() == '/') address->pop_back();
  const auto url = platform::URL::fromString(*address);
  // Callers append paths as plain text, so after a "?" or "#" a path would become part of the
  // query or fragment.
  if (!url || !platform::isHTTPSOrLoopback(*url) ||
      address->find_first_of("?#") != std::string::npos) {
    return std::nullopt;
  }
  return address;
}

std::string contentHostProblem() {
  if (contentHostAddress()) return {};
  if (!platform::ProcessInfo::environmentValue("KIT_CONTENT_HOST_URL")) {
    return "KIT_CONTENT_HOST_URL is not set";
  }
  return "KIT_CONTENT_HOST_URL is neither an https address nor a plain http one on this "
         "machine (without query or fragment)";
}

}  // namespace core
