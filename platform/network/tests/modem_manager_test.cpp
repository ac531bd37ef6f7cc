#include "platform/network/modem_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/environment/tests/scoped_environment.h"
#include "platform/network/tests/stub_modem_manager.h"

namespace platform {
namespace {

using testing::PrivateBus;
using testing::StubModemManager;

TEST(ModemManagerClientTest, ReadsTheModemsAndTheirAccessTechnologies) {
  PrivateBus bus;
  // Set before any thread runs: the client without an address reads the
  // system bus wherever the environment puts it.
  testing::ScopedEnvironment environment;
  environment.set("DBUS_SYSTEM_BUS_ADDRESS", bus.address());
  const std::vector<CellularModem> modems{
      {"/org/freedesktop/ModemManager1/Modem/3",
       ModemAccessTechnology::lte | ModemAccessTechnology::fiveGNR},
      {"/org/freedesktop/ModemManager1/Modem/0", ModemAccessTechnology::umts}};
  StubModemManager manager(bus.address(), modems);
  EXPECT_EQ(ModemManagerClient(bus.address()).modems(), modems);
  EXPECT_EQ(ModemManagerClient().modems(), modems);
}

TEST(ModemManagerClientTest, NoneWithoutModemManager) {
  PrivateBus bus;
  EXPECT_EQ(ModemManagerClient(bus.address()).modems(), std::nullopt);
  // No bus at all at the address.
  EXPECT_EQ(ModemManagerClient("unix:path=/nonexistent/bus").modems(), std::nullopt);
}

}  // namespace
}  // namespace platform
