/*
 * Reads the route table afresh at each flags() call and turns the interface of the chosen default
 * route into the flags. The object keeps no state between calls, so a change of network shows at
 * the next one. The host name only decides whether a target is made.
 */
#include "Core/network/network_reachability.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace core {

namespace {

// The interface of the default route with the lowest metric.
std::optional<std::string> defaultRouteInterface(const char* routeTable) {
  std::ifstream table(routeTable);
  if (!table) return std::nullopt;
  std::string line;
  std::getline(table, line);  // the column titles
  std::optional<std::string> best;
  long bestMetric = std::numeric_limits<long>::max();
  while (std::getline(table, line)) {
    std::istringstream columns(line);
    std::string interface, destination, gateway, flags, refCount, use, metricText, mask;
    if (!(columns >> interface >> destination >> gateway >> flags >> refCount >> use >>
          metricText >> mask)) {
      continue;
    }
    // A default route has an all-zero destination and mask; routes to particular networks are
    // passed over.
    if (destination != "00000000" || mask != "00000000") continue;
    const long metric = std::strtol(metricText.c_str(), nullptr, 10);
    // The strict comparison keeps the earlier route on a tie: metrics 600, 100, 100 give the
    // second route.
    if (!best || metric < bestMetric) {
      best = interface;
      bestMetric = metric;
    }
  }
  return best;
}

class SystemNetworkReachability : public NetworkReachability {
 public:
  std::optional<NetworkReachabilityFlags> flags() const override {
    NetworkReachabilityFlags flags;
    const auto interface = defaultRouteInterface("/proc/net/route");
    // Without a default route the flags are present with both members false, which differs from an
    // absent result.
    if (!interface) return flags;
    flags.isReachable = true;
    flags.isWWAN = interface->starts_with("ww");
    return flags;
  }
};

}  // namespace

std::shared_ptr<NetworkReachability> makeNetworkReachability(const std::string& hostName) {
  if (hostName.empty()) return nullptr;
  return std::make_shared<SystemNetworkReachability>();
}

}  // namespace core
