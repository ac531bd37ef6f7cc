#pragma once
// The kit's published constants: user-defaults keys and the addresses of
// the hosted bridge page and of the test pictures on the content host. The
// content host is a setting (content_host.h), so the addresses are read on
// every call and are none while it is unset.

#include <optional>
#include <string>

#include "platform/http/url.h"

namespace core::Constants {

namespace UserDefaultsKeys {
// Every user-defaults key of the kit starts with it.
inline constexpr const char* prefix = "PralixUDKey_";
// The persisted developer overrides ("PralixUDKey_sdkoverrides").
inline constexpr const char* sdkOverrides = "sdkoverrides";
}  // namespace UserDefaultsKeys

inline constexpr const char* webBridgePath = "/capture/bridge/4.6.0/bridge.html";
inline constexpr const char* preReleaseWebBridgePath = "/capture/bridge/latest/bridge.html";

std::optional<std::string> defaultWebBridgeURL();
std::optional<std::string> preReleaseWebBridgeURL();

namespace SDKUtils {
inline constexpr const char* petImagePath = "/assets/pets/dog.jpg";
inline constexpr const char* secondPetImagePath = "/assets/pets/cats/cat.jpg";
inline constexpr const char* faceValidImagePath = "/assets/png/face-valid.png";

std::optional<platform::URL> petImageURL();
std::optional<platform::URL> secondPetImageURL();
std::optional<platform::URL> faceValidImageURL();
}  // namespace SDKUtils

}  // namespace core::Constants
