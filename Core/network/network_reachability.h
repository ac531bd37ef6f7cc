#pragma once
// Whether the route to a host goes over a cellular link. On this platform the
// answer comes from the default route: a link whose interface name starts
// with "ww" (the kernel's naming of wireless WAN modems) counts as cellular.

#include <memory>
#include <optional>
#include <string>

namespace core {

struct NetworkReachabilityFlags {
  bool isReachable = false;
  // The route goes over a cellular (wireless WAN) link.
  bool isWWAN = false;

  bool operator==(const NetworkReachabilityFlags&) const = default;
};

class NetworkReachability {
 public:
  virtual ~NetworkReachability() = default;
  // Absent when the flags cannot be read.
  virtual std::optional<NetworkReachabilityFlags> flags() const = 0;
};

// A target for the host name; null when none can be made (an empty name).
std::shared_ptr<NetworkReachability> makeNetworkReachability(const std::string& hostName);

}  // namespace core
