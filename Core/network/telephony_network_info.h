#pragma once
// The cellular radio technology of each service (SIM) of the device: each
// modem ModemManager knows, while it runs.

#include <cstdint>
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

// The technology a modem's access-technology bits (ModemManager's) stand
// for: the newest generation among them; none for none, or only circuit-
// switched ones (POTS, GSM) that carry no data.
std::optional<std::string_view> radioAccessTechnology(std::uint32_t accessTechnologies);

// ModemManager's modems, by their object paths, on the bus at the address
// (none: the system bus); no services while it does not run, and modems
// without a data technology left out.
std::shared_ptr<TelephonyNetworkInfo> makeTelephonyNetworkInfo(
    std::optional<std::string> busAddress = std::nullopt);

}  // namespace core
