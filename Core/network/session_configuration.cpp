#include "Core/network/session_configuration.h"

#include "Core/network/max_retry_attempts_reached_error.h"
#include "Core/network/network_constants.h"
#include "platform/http/url_error.h"

namespace core {

platform::URLSessionConfiguration sessionConfiguration(
    std::vector<std::string> pinnedPublicKeyHashes, std::vector<std::string> pinnedHosts) {
  auto configuration = platform::URLSessionConfiguration::ephemeral();
  configuration.timeoutIntervalForRequest = NetworkConstants::timeoutIntervalForRequest;
  configuration.pinnedPublicKeyHashes = std::move(pinnedPublicKeyHashes);
  configuration.pinnedHosts = std::move(pinnedHosts);
  return configuration;
}

bool isCertificatePinningFailure(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const platform::URLError& urlError) {
    return urlError.code() == platform::URLError::Code::publicKeyPinMismatch;
  } catch (const MaxRetryAttemptsReachedError& retries) {
    // The first attempt's error.
    const auto& errors = retries.encounteredErrors();
    return !errors.empty() && isCertificatePinningFailure(errors.front());
  } catch (...) {
    return false;
  }
}

}  // namespace core
