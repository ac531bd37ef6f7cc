/*
 * Checks the origin before the devices, so a main frame address that does not parse is denied too;
 * the test for both devices must precede the single ones, which would otherwise hide it.
 */
#include "Core/web-bridge/media_capture_permission.h"

namespace core {

std::optional<Permission> mediaCapturePermission(const platform::MediaCaptureRequest& request,
                                                 const platform::URL& bridgeURL) {
  const auto shown = platform::URL::fromString(request.mainFrameURL);
  if (!shown || !shown->hasSameOrigin(bridgeURL)) return std::nullopt;
  if (request.camera && request.microphone) return Permission::cameraAndMicrophone;
  if (request.camera) return Permission::camera;
  if (request.microphone) return Permission::microphone;
  return std::nullopt;
}

}  // namespace core
