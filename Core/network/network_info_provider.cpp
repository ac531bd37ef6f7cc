/*
 * Works out the connection kind and the Wi-Fi address. The kind combines the reachability flags
 * stored at construction with the radio technology asked for on each call, so one part is fixed
 * and the other current. The address comes from a fresh walk over the system's interface list each
 * time.
 */
#include "Core/network/network_info_provider.h"

#include <ifaddrs.h>
#include <netdb.h>
#include <sys/socket.h>

#include <array>
#include <cstring>
#include <string_view>

namespace core {

namespace {

NetworkConnectionType connectionTypeOf(std::string_view technology) {
  using T = RadioAccessTechnology;
  for (auto name : {T::gprs, T::edge, T::cdma1x}) {
    if (technology == name) return NetworkConnectionType::twoG;
  }
  for (auto name : {T::wcdma, T::hsdpa, T::hsupa, T::cdmaEVDORev0, T::cdmaEVDORevA, T::cdmaEVDORevB,
                    T::eHRPD}) {
    if (technology == name) return NetworkConnectionType::threeG;
  }
  if (technology == T::lte) return NetworkConnectionType::fourG;
  if (technology == T::nrNSA || technology == T::nr) return NetworkConnectionType::fiveG;
  return NetworkConnectionType::unknown;
}

// Invalid sequences replaced by U+FFFD, as a lenient UTF-8 read does.
std::string lenientUTF8(const char* text) {
  std::string result;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const std::size_t size = std::strlen(text);
  for (std::size_t i = 0; i < size;) {
    const unsigned char lead = bytes[i];
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    // The length is tested before any continuation byte is read, so a sequence cut short at the
    // end never reads past the text.
    bool valid = length > 0 && i + length <= size;
    for (std::size_t k = 1; valid && k < length; ++k) valid = (bytes[i + k] & 0xC0) == 0x80;
    if (valid) {
      result.append(text + i, length);
      i += length;
    } else {
      result += "\xEF\xBF\xBD";
      // Only one byte is skipped, so reading resumes right after it: FF 41 becomes U+FFFD followed
      // by "A".
      ++i;
    }
  }
  return result;
}

}  // namespace

NetworkInfoProvider::NetworkInfoProvider(std::shared_ptr<NetworkReachability> reachability,
                                         std::shared_ptr<TelephonyNetworkInfo> networkInfo,
                                         std::string wifiInterfaceName)
    : reachability_(std::move(reachability)),
      networkInfo_(std::move(networkInfo)),
      wifiInterfaceName_(std::move(wifiInterfaceName)) {
  // Flags that cannot be read become default ones, so connectionType never has to handle absent
  // flags.
  if (reachability_) flags_ = reachability_->flags().value_or(NetworkReachabilityFlags{});
}

NetworkConnectionType NetworkInfoProvider::connectionType() const {
  if (!reachability_) return NetworkConnectionType::unknown;
  // Decided before telephony is consulted, so a missing networkInfo_ matters only on a cellular
  // route.
  if (!flags_.isWWAN) return NetworkConnectionType::wifi;
  if (!networkInfo_) return NetworkConnectionType::unknown;
  const auto technologies = networkInfo_->serviceCurrentRadioAccessTechnology();
  // front() below needs at least one entry, so an empty list is ruled out together with an absent
  // one.
  if (!technologies || technologies->empty()) return NetworkConnectionType::unknown;
  return connectionTypeOf(technologies->front().second);
}

std::optional<std::string> NetworkInfoProvider::ipAddress() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0 || list == nullptr) return std::nullopt;
  std::optional<std::string> address;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // Entries without an address or a name are skipped.
    if (entry->ifa_addr == nullptr || entry->ifa_name == nullptr) continue;
    const int family = entry->ifa_addr->sa_family;
    // Other families are dropped before the length is chosen, because the choice below knows only
    // the two IP structures.
    if (family != AF_INET && family != AF_INET6) continue;
    if (wifiInterfaceName_ != entry->ifa_name) continue;
    std::array<char, NI_MAXHOST> host{};
    const socklen_t length =
        family == AF_INET ? sizeof(sockaddr_in) : static_cast<socklen_t>(sizeof(sockaddr_in6));
    // NI_NUMERICHOST asks for the address in digits, so no host name lookup takes place.
    if (getnameinfo(entry->ifa_addr, length, host.data(), host.size(), nullptr, 0,
                    NI_NUMERICHOST) != 0) {
      // A failed conversion leaves an address found earlier in place.
      continue;
    }
    // Later matches overwrite earlier ones: an IPv4 entry followed by an IPv6 entry yields the
    // IPv6 address.
    address = lenientUTF8(host.data());
  }
  // getifaddrs allocated the list, so it is released once the walk ends; the address is a separate
  // string and outlives it.
  freeifaddrs(list);
  return address;
}

}  // namespace core
