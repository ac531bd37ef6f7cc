/*
 * Builds, encodes and hashes one permission record. The hash lets records sit in the unordered
 * sets that the permission events hold. It reads the same four private fields that the defaulted
 * == compares, so equal records get equal hashes.
 */
#include "analytics-events/permission.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

Permission::Permission(PermissionType permissionType, PermissionStatus permissionStatus,
                       std::optional<DeniedReason> deniedReason,
                       std::optional<std::string> deniedMessage)
    : permissionType_(permissionType),
      permissionStatus_(permissionStatus),
      deniedReason_(deniedReason),
      deniedMessage_(std::move(deniedMessage)) {}

void Permission::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this,
                       platform::field("permissionType", &Permission::permissionType_),
                       platform::field("permissionStatus", &Permission::permissionStatus_),
                       platform::field("deniedReason", &Permission::deniedReason_),
                       platform::field("deniedMessage", &Permission::deniedMessage_));
}

}  // namespace eventline

namespace {

// Folds one value into the running seed. The old seed is shifted and added in, so the order of
// calls counts. With seed 0 and value 0 the result is the constant itself, so a zero still changes
// the seed.
void combine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

std::size_t std::hash<eventline::Permission>::operator()(
    const eventline::Permission& permission) const noexcept {
  // Hash only what == compares; otherwise two equal records could get different hashes and both
  // stay in one set.
  std::size_t seed = 0;
  combine(seed, static_cast<std::size_t>(permission.permissionType_));
  combine(seed, static_cast<std::size_t>(permission.permissionStatus_));
  // Presence is hashed apart from the value, so absent and present differ.
  combine(seed, permission.deniedReason_.has_value());
  if (permission.deniedReason_) combine(seed, static_cast<std::size_t>(*permission.deniedReason_));
  combine(seed, permission.deniedMessage_.has_value());
  // An absent message adds just the 0 from the line above; a present one adds 1 and then the hash
  // of its text.
  if (permission.deniedMessage_)
    combine(seed, std::hash<std::string>{}(*permission.deniedMessage_));
  return seed;
}
