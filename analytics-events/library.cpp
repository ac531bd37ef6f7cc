/*
 * Assembles the library record from enumerations and strings and sends six keyed members to the
 * shared encoder. Strings are moved in, enumerations copied.
 */
#include "analytics-events/library.h"

#include "analytics-events/record_coding.h"

namespace eventline {

Library::Library(Sdk sdk, std::string version, Variant variant,
                 std::optional<Distribution> distribution, std::optional<std::string> versionPinned,
                 std::optional<std::string> analyticsLibraryVersion)
    : sdk_(sdk),
      version_(std::move(version)),
      variant_(variant),
      distribution_(distribution),
      versionPinned_(std::move(versionPinned)),
      analyticsLibraryVersion_(std::move(analyticsLibraryVersion)) {}

void Library::encode(platform::Encoder& encoder) const {
  // analyticsLibraryVersion is whatever the constructor received; the constant of the same name in
  // the header isn't substituted here when the argument is absent.
  detail::encodeRecord(
      encoder, *this, platform::field("sdk", &Library::sdk_),
      platform::field("version", &Library::version_),
      platform::field("variant", &Library::variant_),
      platform::field("distribution", &Library::distribution_),
      platform::field("versionPinned", &Library::versionPinned_),
      platform::field("analyticsLibraryVersion", &Library::analyticsLibraryVersion_));
}

}  // namespace eventline
