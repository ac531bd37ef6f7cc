#pragma once
// Which of the kit's permissions a page's camera or microphone request
// stands for; none when it is to be denied without asking: the main frame
// does not show the bridge page's origin (the engine names no requesting
// frame, and its permission policy keeps frames of other origins out), or
// the request asks for neither device.

#include <optional>

#include "Core/configuration/permission.h"
#include "platform/http/url.h"
#include "platform/web/web_view_delegate.h"

namespace core {

std::optional<Permission> mediaCapturePermission(const platform::MediaCaptureRequest& request,
                                                 const platform::URL& bridgeURL);

}  // namespace core
