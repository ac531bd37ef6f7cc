#pragma once
// The device's network connection for analytics: the kind of connection and
// the numeric address of the Wi-Fi interface. Reads local state only.

#include <memory>
#include <optional>
#include <string>

#include "Core/network/network_connection_type.h"
#include "Core/network/network_reachability.h"
#include "Core/network/telephony_network_info.h"

namespace core {

class NetworkInfoProviding {
 public:
  virtual ~NetworkInfoProviding() = default;
  virtual NetworkConnectionType connectionType() const = 0;
  virtual std::optional<std::string> ipAddress() const = 0;
};

class NetworkInfoProvider : public NetworkInfoProviding {
 public:
  // The reachability flags are read once, here: the cellular-or-not decision
  // is the one of the moment the provider is made. `wifiInterfaceName` names
  // the interface whose address is reported.
  NetworkInfoProvider(std::shared_ptr<NetworkReachability> reachability,
                      std::shared_ptr<TelephonyNetworkInfo> networkInfo,
                      std::string wifiInterfaceName = "en0");

  // unknown without a reachability target; wifi unless the route is
  // cellular; otherwise from the first service's radio technology.
  NetworkConnectionType connectionType() const override;
  // The last IPv4 or IPv6 address of the Wi-Fi interface in the platform's
  // list, in numeric form; absent when it has none.
  std::optional<std::string> ipAddress() const override;

 private:
  std::shared_ptr<NetworkReachability> reachability_;
  std::shared_ptr<TelephonyNetworkInfo> networkInfo_;
  NetworkReachabilityFlags flags_;
  std::string wifiInterfaceName_;
};

}  // namespace core
