#pragma once
// How the NFC module reads a document's chip: retries, the access-control
// protocol and its fallback, and the optional chip features. The kit defines
// the value and its defaults; only the NFC module reads the fields, asking
// the scoped-configuration repository under the "nfc" root with a scope value
// of its own.
//
// Decoding is strict (every field but pinRecoveryUrl is required): partial
// remote sections still decode because the kit's default configuration holds
// a complete "nfc" section that resolution merges them over.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "Core/foundation/defaultable.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace core {

// The chip access-control protocol: BAC or PACE, or the reader's choice.
#define CORE_NFC_ACCESS_CONTROL_MECHANISM_CASES(X) X(automatic, "auto") X(bac) X(pace)

enum class NFCAccessControlMechanism {
  CORE_NFC_ACCESS_CONTROL_MECHANISM_CASES(PLATFORM_ENUM_CASE)
};
PLATFORM_RAW_VALUES(NFCAccessControlMechanism, CORE_NFC_ACCESS_CONTROL_MECHANISM_CASES)

template <>
struct DefaultValueOf<NFCAccessControlMechanism> {
  static NFCAccessControlMechanism get() { return NFCAccessControlMechanism::automatic; }
};

struct NFCScopedConfig {
  struct AccessControl {
    using Mechanism = NFCAccessControlMechanism;

    struct Fallback {
      bool enabled;
      int maxRetries;
      int pollingMs;

      static Fallback defaultValue();
      static constexpr auto codingFields() {
        return std::tuple{platform::field("enabled", &Fallback::enabled),
                          platform::field("maxRetries", &Fallback::maxRetries),
                          platform::field("pollingMs", &Fallback::pollingMs)};
      }
      friend bool operator==(const Fallback&, const Fallback&) = default;
    };

    Mechanism mechanism;
    Fallback fallback;
    bool iosPacePolling;

    static AccessControl defaultValue();
    static constexpr auto codingFields() {
      return std::tuple{platform::field("mechanism", &AccessControl::mechanism),
                        platform::field("fallback", &AccessControl::fallback),
                        platform::field("iosPacePolling", &AccessControl::iosPacePolling)};
    }
    friend bool operator==(const AccessControl&, const AccessControl&) = default;
  };

  bool readRetry;
  int maxRetries;
  AccessControl accessControl;
  bool secureElements;
  bool chipAuthentication;
  std::optional<std::string> pinRecoveryUrl;

  static constexpr std::string_view configRoot = "nfc";
  // Made once per process.
  static NFCScopedConfig defaultValue();
  static constexpr auto codingFields() {
    using C = NFCScopedConfig;
    return std::tuple{platform::field("readRetry", &C::readRetry),
                      platform::field("maxRetries", &C::maxRetries),
                      platform::field("accessControl", &C::accessControl),
                      platform::field("secureElements", &C::secureElements),
                      platform::field("chipAuthentication", &C::chipAuthentication),
                      platform::field("pinRecoveryUrl", &C::pinRecoveryUrl)};
  }
  friend bool operator==(const NFCScopedConfig&, const NFCScopedConfig&) = default;
};

}  // namespace core
