/*
 * Takes the known facts about a document, stores them unchanged and encodes them as one record.
 * The strings are moved in, while the enums and flags are simply copied.
 */
#include "analytics-events/document_properties.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// Country, type and version are free strings with no format check, and an empty string remains a
// present value, unlike nullopt.
DocumentProperties::DocumentProperties(std::optional<std::string> country,
                                       std::optional<std::string> docType,
                                       std::optional<Format> format, Side side,
                                       std::optional<bool> hasMrz,
                                       std::optional<bool> autoCaptureSupported,
                                       std::optional<std::string> version)
    : country_(std::move(country)),
      docType_(std::move(docType)),
      format_(format),
      side_(side),
      hasMrz_(hasMrz),
      autoCaptureSupported_(autoCaptureSupported),
      version_(std::move(version)) {}

void DocumentProperties::encode(platform::Encoder& encoder) const {
  using Self = DocumentProperties;
  // Format and side are passed as enums; their text comes from the raw values registered in the
  // header.
  detail::encodeRecord(
      encoder, *this, platform::field("country", &Self::country_),
      platform::field("docType", &Self::docType_), platform::field("format", &Self::format_),
      platform::field("side", &Self::side_), platform::field("hasMrz", &Self::hasMrz_),
      platform::field("autoCaptureSupported", &Self::autoCaptureSupported_),
      platform::field("version", &Self::version_));
}

}  // namespace eventline
