#pragma once
// The cellular radio technology of each service (SIM) of the device.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// Radio access technologies, as the telephony layer names them.
struct RadioAccessTechnology {
  static constexpr std::string_view gprs = "GPRS";
  static constexpr std::string_view edge = "Edge";
  static constexpr std::string_view cdma1x = "CDMA1x";
  static constexpr std::string_view wcdma = "WCDMA";
  static constexpr std::string_view hsdpa = "HSDPA";
  static constexpr std::string_view hsupa = "HSUPA";
  static constexpr std::string_view cdmaEVDORev0 = "CDMAEVDORev0";
  static constexpr std::string_view cdmaEVDORevA = "CDMAEVDORevA";
  static constexpr std::string_view cdmaEVDORevB = "CDMAEVDORevB";
  static constexpr std::string_view eHRPD = "eHRPD";
  static constexpr std::string_view lte = "LTE";
  static constexpr std::string_view nrNSA = "NRNSA";
  static constexpr std::string_view nr = "NR";
};

class TelephonyNetworkInfo {
 public:
  virtual ~TelephonyNetworkInfo() = default;
  // Service identifier to technology, in the platform's order; absent when
  // the device has no cellular service.
  virtual std::optional<std::vector<std::pair<std::string, std::string>>>
  serviceCurrentRadioAccessTechnology() const = 0;
};

// This platform offers no telephony: it reports no service.
std::shared_ptr<TelephonyNetworkInfo> makeTelephonyNetworkInfo();

}  // namespace core
