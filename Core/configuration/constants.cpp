#include "Core/configuration/constants.h"

#include "Core/configuration/content_host.h"
#include "platform/coding/fatal_error.h"

namespace core::Constants {

namespace {

std::optional<std::string> onContentHost(const char* path) {
  auto host = contentHostAddress();
  if (!host) return std::nullopt;
  return *host + path;
}

std::optional<platform::URL> urlOnContentHost(const char* path) {
  auto address = onContentHost(path);
  if (!address) return std::nullopt;
  // The host was checked as a URL and the paths are ours: a failure here is
  // a fault of the kit.
  auto url = platform::URL::fromString(*address);
  if (!url) platform::fatalError("Invalid URL: " + *address);
  return url;
}

}  // namespace

std::optional<std::string> defaultWebBridgeURL() {
  return onContentHost(webBridgePath);
}

std::optional<std::string> preReleaseWebBridgeURL() {
  return onContentHost(preReleaseWebBridgePath);
}

namespace SDKUtils {

std::optional<platform::URL> petImageURL() {
  return urlOnContentHost(petImagePath);
}
std::optional<platform::URL> secondPetImageURL() {
  return urlOnContentHost(secondPetImagePath);
}
std::optional<platform::URL> faceValidImageURL() {
  return urlOnContentHost(faceValidImagePath);
}

}  // namespace SDKUtils

}  // namespace core::Constants
