#pragma once
// The claims of the SDK token that the kit reads.

#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/coding_fwd.h"

namespace core {

struct JWTToken {
  struct URLs {
    std::string pralixApiUrl;

    static constexpr auto codingFields() {
      return std::tuple{platform::field("pralix_api_url", &URLs::pralixApiUrl)};
    }
    bool operator==(const URLs&) const = default;
  };

  struct Payload {
    std::string clientUUID;
    std::string applicantId;
    bool isSandbox = false;
    std::optional<std::string> customerUserHash;

    // "is_sandbox" is optional and reads as false when absent.
    static Payload decode(const platform::Decoder& decoder);
    void encode(platform::Encoder& encoder) const;
    bool operator==(const Payload&) const = default;
  };

  URLs urls;
  Payload payload;
  std::optional<std::string> issuer;
  // The workflow-run identifier of a workflow run.
  std::optional<std::string> workflowRunId;

  bool isTalven() const { return issuer == "talven"; }

  static constexpr auto codingFields() {
    return std::tuple{platform::field("urls", &JWTToken::urls),
                      platform::field("payload", &JWTToken::payload),
                      platform::field("iss", &JWTToken::issuer),
                      platform::field("sub", &JWTToken::workflowRunId)};
  }
  bool operator==(const JWTToken&) const = default;
};

}  // namespace core
