/*
 * Keeps the session identifier and its renewal time as two stored values, read and replaced
 * together under one lock.
 */
#include "Core/analytics/session_uuid_service.h"

namespace core {

SessionUUIDService::SessionUUIDService(std::shared_ptr<const DateProviding> dateProvider,
                                       std::shared_ptr<const UUIDProviding> uuidProvider,
                                       double sessionTTL,
                                       std::shared_ptr<platform::UserDefaults> userDefaults)
    : activeSessionUUID_("activeSessionUUID", "", "PralixUDKey_", userDefaults),
      lastSessionUUIDRenewal_("lastSessionUUIDRenewal", 0, "PralixUDKey_", userDefaults),
      dateProvider_(std::move(dateProvider)),
      uuidProvider_(std::move(uuidProvider)),
      sessionTTL_(sessionTTL) {}

platform::UUID SessionUUIDService::sessionUUID() {
  std::lock_guard lock(mutex_);
  const double now = dateProvider_->currentDate().timeIntervalSince1970();
  // The comparison is strict: with a lifetime of 3600 seconds, an age of 3600 keeps the session
  // and 3601 renews it. A time never stored counts as 0, which makes the age huge.
  if (now - lastSessionUUIDRenewal_.wrappedValue() > sessionTTL_) return renew();
  if (auto stored = platform::UUID::fromString(activeSessionUUID_.wrappedValue())) return *stored;
  return renew();
}

// Call only with the mutex held; it is not recursive, so locking here again would deadlock.
platform::UUID SessionUUIDService::renew() {
  const platform::UUID uuid = uuidProvider_->uuid();
  activeSessionUUID_.setWrappedValue(uuid.uuidString());
  lastSessionUUIDRenewal_.setWrappedValue(dateProvider_->currentDate().timeIntervalSince1970());
  return uuid;
}

}  // namespace core
