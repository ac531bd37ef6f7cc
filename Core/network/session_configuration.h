#pragma once
// The configuration of the one URL session of the process, and recognising
// the failures its certificate pinning causes.

#include <exception>
#include <string>
#include <vector>

#include "platform/http/url_session.h"

namespace core {

// Ephemeral, a 60-second request timeout, no waiting for connectivity. With
// the integrator's public-key hashes, every connection to `pinnedHosts` (the
// verification service's hosts; every host when none are named) must present
// one of those keys, or the request fails.
platform::URLSessionConfiguration sessionConfiguration(
    std::vector<std::string> pinnedPublicKeyHashes = {}, std::vector<std::string> pinnedHosts = {});

// True when the send failed because the server presented none of the pinned
// keys: on its own, or on the first attempt of a retried send. The kit reports
// such a failure as certificatePinningFailed.
bool isCertificatePinningFailure(const std::exception_ptr& error);

}  // namespace core
