#pragma once
// A hosted module's request to open an external link.

#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace portica {

// Where a link opens: outside the application, or in a browser view above
// the kit's screens.
#define PORTICA_LINK_TARGET_CASES(X) X(browser) X(overlay)
enum class LinkTarget { PORTICA_LINK_TARGET_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(LinkTarget, PORTICA_LINK_TARGET_CASES)

struct CaptureSdkExternalLinkResponse {
  std::optional<bool> fullscreen;
  std::optional<LinkTarget> target;
  // Not validated here: whoever opens the link decides what it accepts.
  std::string url;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("fullscreen", &CaptureSdkExternalLinkResponse::fullscreen),
                      platform::field("target", &CaptureSdkExternalLinkResponse::target),
                      platform::field("url", &CaptureSdkExternalLinkResponse::url)};
  }
};

}  // namespace portica
