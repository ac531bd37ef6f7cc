#pragma once
// The analytics session identifier: a random UUID kept in the user defaults
// and renewed on the first read more than `sessionTTL` seconds after it was
// made, so runs started within the hour, across launches too, share it.

#include <memory>
#include <mutex>
#include <string>

#include "Core/foundation/date_provider.h"
#include "Core/foundation/from_user_defaults.h"
#include "Core/foundation/uuid_provider.h"
#include "platform/coding/uuid.h"
#include "platform/settings/user_defaults.h"

namespace core {

class SessionUUIDServicing {
 public:
  virtual ~SessionUUIDServicing() = default;
  // Reading may renew the stored session.
  virtual platform::UUID sessionUUID() = 0;
};

class SessionUUIDService : public SessionUUIDServicing {
 public:
  SessionUUIDService(
      std::shared_ptr<const DateProviding> dateProvider,
      std::shared_ptr<const UUIDProviding> uuidProvider, double sessionTTL,
      std::shared_ptr<platform::UserDefaults> userDefaults = platform::UserDefaults::standard());

  // Renews when more than the lifetime has passed since the last renewal (a
  // clock set back keeps the session), or when no identifier that reads as a
  // UUID is stored. Reading never extends the session's life. The check and
  // the renewal are one step: callers that find the session expired at the
  // same time make one new identifier between them.
  platform::UUID sessionUUID() override;

 private:
  platform::UUID renew();

  FromUserDefaults<std::string> activeSessionUUID_;
  // Seconds since 1970; 0 when never stored or not a number.
  FromUserDefaults<double> lastSessionUUIDRenewal_;
  std::shared_ptr<const DateProviding> dateProvider_;
  std::shared_ptr<const UUIDProviding> uuidProvider_;
  double sessionTTL_;
  std::mutex mutex_;
};

}  // namespace core
