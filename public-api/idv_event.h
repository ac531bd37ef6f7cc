#pragma once

#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"

namespace portica {

// An analytics event delivered to the integrator.
struct IdvEvent {
  struct EventMetadata {
    // Both empty when the event carried no metadata.
    std::string runtimeId;
    std::string generatedAt;

    static constexpr auto codingFields() {
      return std::tuple{platform::field("runtimeId", &EventMetadata::runtimeId),
                        platform::field("generatedAt", &EventMetadata::generatedAt)};
    }
  };

  std::string identifier;
  EventMetadata eventMetadata;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("identifier", &IdvEvent::identifier),
                      platform::field("eventMetadata", &IdvEvent::eventMetadata)};
  }
};

}  // namespace portica
