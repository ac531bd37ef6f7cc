/*
 * Writes the overrides record to the user defaults and converts permission statuses to and from
 * objects with a single key naming the case. Both directions of the conversion share one table of
 * case names.
 */
#include "Core/configuration/sdk_overrides.h"

#include <array>

#include "Core/foundation/from_user_defaults.h"
#include "platform/coding/json_encoder.h"
#include "platform/coding/single_key_object.h"

namespace core {

// In the order of the cases.
constexpr std::array<std::string_view, 3> kStatusCases{"granted", "denied", "undetermined"};

void SDKOverrides::setUserDefaults(const std::optional<SDKOverrides>& overrides) {
  FromUserDefaults<std::optional<platform::Data>> entry(userDefaultsKey, std::nullopt);
  if (!overrides) {
    entry.setWrappedValue(std::nullopt);
    return;
  }
  try {
    // Encoding finishes before the entry is touched, which is why an encoding error leaves the old
    // value in place.
    entry.setWrappedValue(platform::JSONEncoder().encode(*overrides));
  } catch (const platform::EncodingError&) {
    // Nothing is written; the earlier entry stays.
  }
}

}  // namespace core

namespace platform {

core::TestPermissions::Status Coding<core::TestPermissions::Status>::decode(
    const Decoder& decoder) {
  const auto name = decodeSingleKeyObject(decoder, core::kStatusCases, "Status").caseName;
  if (name == "granted") return core::TestPermissions::Status::granted;
  if (name == "denied") return core::TestPermissions::Status::denied;
  // Only "undetermined" can reach this point, since the helper accepts just the names in the
  // table.
  return core::TestPermissions::Status::undetermined;
}

void Coding<core::TestPermissions::Status>::encode(const core::TestPermissions::Status& status,
                                                   Encoder& encoder) {
  // The enum's value is the index, denied being 1, so reordering either the enum or the table
  // alone would write wrong names.
  encodeSingleKeyObject(encoder, core::kStatusCases[static_cast<std::size_t>(status)]);
}

}  // namespace platform
