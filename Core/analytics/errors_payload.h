#pragma once
// The body of one error upload: the context at the time of sending and one
// to twenty reports.

#include <cstddef>
#include <tuple>
#include <vector>

#include "Core/analytics/error_payload.h"
#include "analytics-events/sdk_context.h"

namespace core {

struct ErrorsPayload {
  static constexpr std::size_t minimumErrorsPerPayload = 1;
  static constexpr std::size_t maximumErrorsPerPayload = 20;

  eventline::SdkContext context;
  std::vector<ErrorPayload> errors;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("context", &ErrorsPayload::context),
                      platform::field("errors", &ErrorsPayload::errors)};
  }
};

}  // namespace core
