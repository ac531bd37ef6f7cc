// The radio technology of each modem ModemManager knows, read over a real
// (private) bus from a stand-in ModemManager.

#include "Core/network/telephony_network_info.h"

#include <gtest/gtest.h>

#include "Core/network/network_info_provider.h"
#include "platform/network/tests/stub_modem_manager.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using A = platform::ModemAccessTechnology;
using Services = std::vector<std::pair<std::string, std::string>>;

struct TechnologyCase {
  std::string name;
  std::uint32_t accessTechnologies;
  // Empty when the bits name no data technology. The views point at string literals, so they stay
  // valid for the whole run.
  std::optional<std::string_view> expected;
};

class RadioAccessTechnologyTest : public ::testing::TestWithParam<TechnologyCase> {};

TEST_P(RadioAccessTechnologyTest, TheNewestGenerationNamesTheModem) {
  EXPECT_EQ(radioAccessTechnology(GetParam().accessTechnologies), GetParam().expected);
}

// The argument is a bit mask in which several bits may be set; the newest decides, so umts | hspa
// | lte gives "LTE". The 5G bit also looks at its neighbour: with lte it reads "NRNSA", alone
// "NR". Plain gsm or an unrecognised bit such as 1u << 20 gives no name at all, not a default.
INSTANTIATE_TEST_SUITE_P(
    Bits, RadioAccessTechnologyTest,
    ::testing::Values(
        TechnologyCase{"None", 0, std::nullopt},
        TechnologyCase{"CircuitSwitchedOnly", A::pots | A::gsm | A::gsmCompact, std::nullopt},
        TechnologyCase{"Gprs", A::gsm | A::gprs, "GPRS"},
        TechnologyCase{"Edge", A::gprs | A::edge, "Edge"},
        TechnologyCase{"OneXRTT", A::oneXRTT, "CDMA1x"}, TechnologyCase{"Umts", A::umts, "WCDMA"},
        TechnologyCase{"Hsdpa", A::umts | A::hsdpa, "HSDPA"},
        TechnologyCase{"Hsupa", A::umts | A::hsupa, "HSUPA"},
        TechnologyCase{"Hspa", A::hspa, "HSDPA"}, TechnologyCase{"HspaPlus", A::hspaPlus, "HSDPA"},
        TechnologyCase{"Evdo0", A::oneXRTT | A::evdo0, "CDMAEVDORev0"},
        TechnologyCase{"EvdoA", A::evdoA, "CDMAEVDORevA"},
        TechnologyCase{"EvdoB", A::evdoB, "CDMAEVDORevB"}, TechnologyCase{"Lte", A::lte, "LTE"},
        TechnologyCase{"LteCatM", A::lteCatM, "LTE"},
        TechnologyCase{"LteNBIoT", A::lteNBIoT, "LTE"},
        TechnologyCase{"LteBesideOlderOnes", A::umts | A::hspa | A::lte, "LTE"},
        TechnologyCase{"NrBesideLteIsNonStandalone", A::lte | A::fiveGNR, "NRNSA"},
        TechnologyCase{"NrAlone", A::fiveGNR, "NR"},
        TechnologyCase{"UnknownBitsOnly", 1u << 20, std::nullopt}),
    kit::testing::RowName());

// Gives the provider the same cellular route on each call, so that its answer depends on the
// telephony side alone.
class FixedReachability : public NetworkReachability {
 public:
  std::optional<NetworkReachabilityFlags> flags() const override {
    return NetworkReachabilityFlags{true, true};
  }
};

TEST(ModemManagerTelephonyTest, EachModemWithADataTechnologyIsAService) {
  platform::testing::PrivateBus bus;
  // Declared after the bus so that it is destroyed first, while the bus it talks over still
  // exists.
  platform::testing::StubModemManager manager(
      bus.address(), {{"/org/freedesktop/ModemManager1/Modem/2", A::gsm},
                      {"/org/freedesktop/ModemManager1/Modem/1", A::lte | A::fiveGNR},
                      {"/org/freedesktop/ModemManager1/Modem/0", A::edge}});
  const auto telephony = makeTelephonyNetworkInfo(bus.address());
  // The gsm modem is dropped for lack of a data technology. The others come in the order the stub
  // was given them, Modem/1 before Modem/0, not in ascending path order. The provider check below
  // depends on that, since NRNSA has to come first to give fiveG.
  EXPECT_EQ(telephony->serviceCurrentRadioAccessTechnology(),
            (Services{{"/org/freedesktop/ModemManager1/Modem/1", "NRNSA"},
                      {"/org/freedesktop/ModemManager1/Modem/0", "Edge"}}));
  // On a cellular route the first modem decides.
  const NetworkInfoProvider provider(std::make_shared<FixedReachability>(), telephony);
  EXPECT_EQ(provider.connectionType(), NetworkConnectionType::fiveG);
}

TEST(ModemManagerTelephonyTest, NoServicesWithoutModemManager) {
  platform::testing::PrivateBus bus;
  const auto telephony = makeTelephonyNetworkInfo(bus.address());
  // With no ModemManager on the bus the result is nullopt, not an empty list, and the provider
  // turns it into unknown although the route is the same as in the test above.
  EXPECT_EQ(telephony->serviceCurrentRadioAccessTechnology(), std::nullopt);
  const NetworkInfoProvider provider(std::make_shared<FixedReachability>(), telephony);
  EXPECT_EQ(provider.connectionType(), NetworkConnectionType::unknown);
}

}  // namespace
}  // namespace core
