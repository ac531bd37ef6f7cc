#pragma once
// The process's shared URL session, with the default configuration, for
// plain downloads (translation files, fonts). The API clients keep sessions
// of their own, made with their pins.

#include <memory>

#include "platform/http/url_session.h"

namespace platform {

// Made on first use; the same session for the rest of the process.
const std::shared_ptr<const URLSession>& sharedURLSession();

}  // namespace platform
