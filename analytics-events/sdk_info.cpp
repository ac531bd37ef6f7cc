/*
 * Pairs a required library record with an optional integration record and writes them as one
 * object; an absent integration drops its key instead of writing null.
 */
#include "analytics-events/sdk_info.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

SdkInfo::SdkInfo(Library library, std::optional<Integration> integration)
    : library_(std::move(library)), integration_(std::move(integration)) {}

void SdkInfo::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("library", &SdkInfo::library_),
                       platform::field("integration", &SdkInfo::integration_));
}

}  // namespace eventline
