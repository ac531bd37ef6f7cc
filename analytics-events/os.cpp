/*
 * Takes over the system's name, version and languages and writes them as one keyed object.
 */
#include "analytics-events/os.h"

#include "analytics-events/record_coding.h"

namespace eventline {

Os::Os(std::string name, std::optional<std::string> version, std::set<std::string> deviceLanguages)
    : name_(std::move(name)),
      version_(std::move(version)),
      deviceLanguages_(std::move(deviceLanguages)) {}

void Os::encode(platform::Encoder& encoder) const {
  // The languages are a std::set, so their array comes out sorted and without duplicates: "fr" and
  // "de" are written as "de", then "fr".
  detail::encodeRecord(encoder, *this, platform::field("name", &Os::name_),
                       platform::field("version", &Os::version_),
                       platform::field("deviceLanguages", &Os::deviceLanguages_));
}

}  // namespace eventline
