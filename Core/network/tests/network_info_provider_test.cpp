// The connection type from reachability and radio technology, and the
// address of the Wi-Fi interface.

#include "Core/network/network_info_provider.h"
#include "tests/support/row_name.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>

namespace core {
namespace {

// Feeds NetworkInfoProvider fixed reachability flags and radio technologies and checks the
// connection type it derives, then compares the address it reports with one read directly from the
// system. The two fakes return what they were given, so each row of the table decides the
// provider's whole input. Flags are taken when the provider is made, so a fake changed later must
// have no effect. The address tests pass null for both sources and name just an interface.
class FixedReachability : public NetworkReachability {
 public:
  explicit FixedReachability(std::optional<NetworkReachabilityFlags> flags) : flags_(flags) {}
  std::optional<NetworkReachabilityFlags> flags() const override {
    ++reads;
    return flags_;
  }
  // Public so that a test can change the flags after a provider has been built on this object.
  std::optional<NetworkReachabilityFlags> flags_;
  // Mutable because flags() is const but still has to count its calls.
  mutable int reads = 0;
};

class FixedTelephony : public TelephonyNetworkInfo {
 public:
  using Services = std::optional<std::vector<std::pair<std::string, std::string>>>;
  explicit FixedTelephony(Services services) : services(std::move(services)) {}
  Services serviceCurrentRadioAccessTechnology() const override { return services; }
  // An absent list and an empty one are different inputs; the table covers both and expects
  // unknown for each.
  Services services;
};

// The two constants differ in the second flag alone. With both set, the radio technology decides
// the type; with the second one clear, the answer is wifi whatever the radio says.
const NetworkReachabilityFlags kCellular{true, true};
const NetworkReachabilityFlags kWifi{true, false};

// When hasReachability is false the provider gets a null pointer and the row's flags go unused.
// That differs from a reachability whose flags are nullopt: the first gives unknown, the second
// wifi.
struct ConnectionCase {
  const char* name;
  bool hasReachability;
  std::optional<NetworkReachabilityFlags> flags;
  FixedTelephony::Services services;
  NetworkConnectionType expected;
};

class ConnectionTypeTest : public ::testing::TestWithParam<ConnectionCase> {};

TEST_P(ConnectionTypeTest, Maps) {
  const auto& c = GetParam();
  std::shared_ptr<NetworkReachability> reachability;
  if (c.hasReachability) reachability = std::make_shared<FixedReachability>(c.flags);
  const NetworkInfoProvider provider(reachability, std::make_shared<FixedTelephony>(c.services));
  EXPECT_EQ(provider.connectionType(), c.expected);
}

using Services = std::vector<std::pair<std::string, std::string>>;
using Type = NetworkConnectionType;

// The early rows give LTE as the radio, so a wrong turn into the radio lookup would show as fourG.
// In firstServiceWins the list holds Edge and then NR, and the result is twoG: position decides,
// not the faster technology or the service's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConnectionTypeTest,
    ::testing::Values(
        ConnectionCase{"noReachability", false, kCellular, Services{{"s", "LTE"}}, Type::unknown},
        ConnectionCase{"wifi", true, kWifi, Services{{"s", "LTE"}}, Type::wifi},
        ConnectionCase{"noLinkCountsAsWifi", true, NetworkReachabilityFlags{}, std::nullopt,
                       Type::wifi},
        ConnectionCase{"flagsUnreadable", true, std::nullopt, Services{{"s", "LTE"}}, Type::wifi},
        ConnectionCase{"gprs", true, kCellular, Services{{"s", "GPRS"}}, Type::twoG},
        ConnectionCase{"edge", true, kCellular, Services{{"s", "Edge"}}, Type::twoG},
        ConnectionCase{"cdma1x", true, kCellular, Services{{"s", "CDMA1x"}}, Type::twoG},
        ConnectionCase{"wcdma", true, kCellular, Services{{"s", "WCDMA"}}, Type::threeG},
        ConnectionCase{"hsdpa", true, kCellular, Services{{"s", "HSDPA"}}, Type::threeG},
        ConnectionCase{"hsupa", true, kCellular, Services{{"s", "HSUPA"}}, Type::threeG},
        ConnectionCase{"evdo0", true, kCellular, Services{{"s", "CDMAEVDORev0"}}, Type::threeG},
        ConnectionCase{"evdoA", true, kCellular, Services{{"s", "CDMAEVDORevA"}}, Type::threeG},
        ConnectionCase{"evdoB", true, kCellular, Services{{"s", "CDMAEVDORevB"}}, Type::threeG},
        ConnectionCase{"ehrpd", true, kCellular, Services{{"s", "eHRPD"}}, Type::threeG},
        ConnectionCase{"lte", true, kCellular, Services{{"s", "LTE"}}, Type::fourG},
        ConnectionCase{"nrNSA", true, kCellular, Services{{"s", "NRNSA"}}, Type::fiveG},
        ConnectionCase{"nr", true, kCellular, Services{{"s", "NR"}}, Type::fiveG},
        ConnectionCase{"otherTechnology", true, kCellular, Services{{"s", "6G"}}, Type::unknown},
        ConnectionCase{"noServices", true, kCellular, std::nullopt, Type::unknown},
        ConnectionCase{"emptyServices", true, kCellular, Services{}, Type::unknown},
        ConnectionCase{"firstServiceWins", true, kCellular,
                       Services{{"sim2", "Edge"}, {"sim1", "NR"}}, Type::twoG}),
    kit::testing::RowName());

TEST(NetworkInfoProviderTest, ReadsTheFlagsOnceWhenMade) {
  const auto reachability = std::make_shared<FixedReachability>(kWifi);
  const NetworkInfoProvider provider(reachability,
                                     std::make_shared<FixedTelephony>(Services{{"s", "LTE"}}));
  reachability->flags_ = kCellular;  // the device moved to cellular data later
  // Asked twice, so that a fresh read on either call would show up in the count below.
  EXPECT_EQ(provider.connectionType(), Type::wifi);
  EXPECT_EQ(provider.connectionType(), Type::wifi);
  EXPECT_EQ(reachability->reads, 1);
}

TEST(NetworkInfoProviderTest, RawValuesOfTheConnectionTypes) {
  EXPECT_EQ(platform::rawValue(Type::twoG), "2G");
  EXPECT_EQ(platform::rawValue(Type::fiveG), "5G");
  EXPECT_EQ(platform::rawValue(Type::wifi), "wifi");
  EXPECT_EQ(platform::rawValue(Type::unknown), "unknown");
}

// The last IPv4 or IPv6 address that the system lists for the interface.
std::optional<std::string> lastAddressOf(const std::string& name) {
  ifaddrs* list = nullptr;
  // On failure no list was allocated, so there is nothing to free.
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<std::string> last;
  for (auto* entry = list; entry; entry = entry->ifa_next) {
    // An entry may have no address, and its family must not be read then. An interface appears
    // once for each of its addresses, so the loop runs on after a match.
    if (!entry->ifa_addr || name != entry->ifa_name) continue;
    // Sized for the longest IPv6 text, which also leaves room for any IPv4 address.
    char text[INET6_ADDRSTRLEN] = {};
    if (entry->ifa_addr->sa_family == AF_INET) {
      inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr, text,
                sizeof text);
      last = text;
    } else if (entry->ifa_addr->sa_family == AF_INET6) {
      inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(entry->ifa_addr)->sin6_addr, text,
                sizeof text);
      last = text;
    }
  }
  // The text has already been copied into a string, so the result does not depend on the freed
  // list.
  freeifaddrs(list);
  return last;
}

TEST(NetworkInfoProviderTest, GivesTheLastAddressOfTheInterface) {
  const NetworkInfoProvider loopback(nullptr, nullptr, "lo");
  const auto expected = lastAddressOf("lo");
  // Without this, a machine with no loopback address would compare two empty results and prove
  // nothing.
  if (!expected) GTEST_SKIP() << "this machine lists no loopback address";
  EXPECT_EQ(loopback.ipAddress(), expected);
}

TEST(NetworkInfoProviderTest, AnInterfaceWithoutAddressesGivesNone) {
  const NetworkInfoProvider provider(nullptr, nullptr, "no-such-interface0");
  EXPECT_EQ(provider.ipAddress(), std::nullopt);
}

TEST(NetworkInfoProviderTest, ThisPlatformsDefaultsAnswer) {
  // An empty host name gives no reachability object at all, the same null that the noReachability
  // row passes in.
  EXPECT_EQ(makeNetworkReachability(""), nullptr);
  const NetworkInfoProvider provider(makeNetworkReachability("example.com"),
                                     makeTelephonyNetworkInfo());
  // No telephony here: either no cellular route (wifi) or no radio (unknown).
  const auto type = provider.connectionType();
  EXPECT_TRUE(type == Type::wifi || type == Type::unknown);
}

}  // namespace
}  // namespace core
