/*
 * Checks which card is taken as the default and where its name comes from, using made-up sysfs
 * trees in temporary directories. The suite compiles one small hardware database before its first
 * case and all its cases share it; each case then builds its own tree and asks for the name twice,
 * directly and through a device, expecting the same answer. The test after the table uses the
 * system's database instead. So the suite needs udev's compiler to be installed, and that last
 * test needs udev's compiled database.
 */
#include "platform/device/graphics_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "tests/support/row_name.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A fixture hardware database, compiled by udev's own tool.
constexpr const char* kDatabaseSource =
    "pci:v0000ABCDd00001234*\n"
    " ID_MODEL_FROM_DATABASE=Fixture GPU 9000\n"
    "\n"
    "pci:v0000ABCDd00005678*\n"
    " ID_MODEL_FROM_DATABASE=Fixture GPU 100\n"
    "\n"
    "pci:v0000ABCD*\n"
    " ID_VENDOR_FROM_DATABASE=Fixture Graphics\n"
    "\n"
    "pci:v0000F00Dd00000001*\n"
    " ID_MODEL_FROM_DATABASE=Vendorless Adapter\n";

// The first two share a vendor but differ in model, so the name shows which card was chosen. Each
// matches two entries of the fixture, one giving the model and the shorter "pci:v0000ABCD*" giving
// the vendor. The third matches none.
constexpr const char* kNamedModalias = "pci:v0000ABCDd00001234sv00000000sd00000000bc03sc00i00";
constexpr const char* kOtherModalias = "pci:v0000ABCDd00005678sv00000000sd00000000bc03sc00i00";
constexpr const char* kUnknownModalias = "pci:v00001111d00002222sv00000000sd00000000bc03sc00i00";

// A node under /sys/class/drm and what its device shows.
struct DrmNode {
  std::string name;
  // For this and the two fields below, nullopt means that the file or link is not made at all.
  std::optional<std::string> modalias;
  std::optional<std::string> bootVga;
  std::optional<std::string> driver;
};

struct GraphicsDeviceCase {
  std::string name;
  std::optional<std::vector<DrmNode>> nodes;  // nullopt: no DRM class at all
  std::optional<std::string> expected;
  // When false, the case gets a path where no database exists, so only the driver can name the
  // card.
  bool withDatabase = true;
};

class GraphicsDeviceTest : public ::testing::TestWithParam<GraphicsDeviceCase> {
 protected:
  static void SetUpTestSuite() {
    database_ = new kit::testing::TemporaryDirectory();
    // The compiler reads the sources in this directory under the root it is given and writes
    // hwdb.bin one level up, where database() looks for it.
    const auto sources = database_->path() / "etc" / "udev" / "hwdb.d";
    fs::create_directories(sources);
    // The unnamed stream closes at the end of this statement, so the source is fully written
    // before the compiler runs.
    std::ofstream(sources / "50-fixture.hwdb") << kDatabaseSource;
    ASSERT_TRUE(kit::testing::runProgram("systemd-hwdb",
                                         {"update", "--root=" + database_->path().string()}))
        << "systemd-hwdb (udev) is needed to compile the fixture database";
  }
  static void TearDownTestSuite() {
    delete database_;
    database_ = nullptr;
  }
  static fs::path database() { return database_->path() / "etc" / "udev" / "hwdb.bin"; }

  // Lays the nodes out as sysfs does: the card's device with its identity,
  // boot flag and a link to its driver.
  static void makeSysfs(const fs::path& sysfs, const std::vector<DrmNode>& nodes) {
    // Made even for an empty list of nodes, which keeps "NoCards" distinct from "NoDrmClass".
    fs::create_directories(sysfs / "class" / "drm");
    for (const auto& node : nodes) {
      const auto device = sysfs / "class" / "drm" / node.name / "device";
      fs::create_directories(device);
      if (node.modalias) std::ofstream(device / "modalias") << *node.modalias << "\n";
      if (node.bootVga) std::ofstream(device / "boot_vga") << *node.bootVga << "\n";
      if (node.driver) {
        const auto driver = sysfs / "bus" / "pci" / "drivers" / *node.driver;
        fs::create_directories(driver);
        // The link's target ends in the driver's name, which is the part the lookup reads.
        fs::create_directory_symlink(driver, device / "driver");
      }
    }
  }

  // Created and deleted by the suite's hooks, so the compiled database lasts for every case and is
  // built once.
  static kit::testing::TemporaryDirectory* database_;
};

kit::testing::TemporaryDirectory* GraphicsDeviceTest::database_ = nullptr;

TEST_P(GraphicsDeviceTest, NamesTheDefaultCard) {
  const auto& c = GetParam();
  kit::testing::TemporaryDirectory sysfs;
  if (c.nodes) makeSysfs(sysfs.path(), *c.nodes);
  // A path is passed even when no database is wanted: nullopt would open the system's own, and the
  // result would depend on the machine.
  const auto hwdb = c.withDatabase ? database() : sysfs.path() / "no-such-hwdb.bin";
  EXPECT_EQ(graphicsDeviceName(sysfs.path(), hwdb), c.expected);
  // The device reads the same.
  EXPECT_EQ(Device("/nonexistent", sysfs.path(), hwdb).graphicsDeviceName(), c.expected);
}

// The nodes that are not cards carry a known modalias and a boot flag, so wrongly accepting one
// would produce a name. TheBootCardWins flags the higher number, so going by the lowest alone
// would give GPU 100. As text "card10" sorts before "card2", so the next case fails if names are
// compared instead of numbers. In NothingNamesIt the flag selects card0, which has neither a
// database entry nor a driver.
INSTANTIATE_TEST_SUITE_P(
    Cards, GraphicsDeviceTest,
    ::testing::Values(
        GraphicsDeviceCase{"NoDrmClass", std::nullopt, std::nullopt},
        GraphicsDeviceCase{"NoCards", std::vector<DrmNode>{}, std::nullopt},
        GraphicsDeviceCase{"ConnectorsAndRenderNodesAreNotCards",
                           std::vector<DrmNode>{{"card0-HDMI-A-1", kNamedModalias, "1", "i915"},
                                                {"renderD128", kNamedModalias, "1", "i915"},
                                                {"cardX", kNamedModalias, "1", "i915"}},
                           std::nullopt},
        GraphicsDeviceCase{"VendorAndModelFromTheDatabase",
                           std::vector<DrmNode>{{"card0", kNamedModalias, "1", "fixture"}},
                           "Fixture Graphics Fixture GPU 9000"},
        GraphicsDeviceCase{"ModelWithoutAVendor",
                           std::vector<DrmNode>{{"card0", "pci:v0000F00Dd00000001sv0sd0bc03sc00i00",
                                                 std::nullopt, std::nullopt}},
                           "Vendorless Adapter"},
        GraphicsDeviceCase{"TheBootCardWins",
                           std::vector<DrmNode>{{"card0", kOtherModalias, "0", std::nullopt},
                                                {"card1", kNamedModalias, "1", std::nullopt}},
                           "Fixture Graphics Fixture GPU 9000"},
        GraphicsDeviceCase{"ElseTheLowestNumberNotTheFirstName",
                           std::vector<DrmNode>{{"card10", kNamedModalias, std::nullopt, {}},
                                                {"card2", kOtherModalias, std::nullopt, {}}},
                           "Fixture Graphics Fixture GPU 100"},
        GraphicsDeviceCase{"UnknownToTheDatabaseNamedByItsDriver",
                           std::vector<DrmNode>{{"card0", kUnknownModalias, "1", "simpledrm"}},
                           "simpledrm"},
        GraphicsDeviceCase{"NotPciNamedByItsDriver",
                           std::vector<DrmNode>{{"card0", "platform:vkms", std::nullopt, "vkms"}},
                           "vkms"},
        GraphicsDeviceCase{"WithoutADatabaseNamedByItsDriver",
                           std::vector<DrmNode>{{"card0", kNamedModalias, "1", "fixture"}},
                           "fixture", false},
        GraphicsDeviceCase{"NothingNamesIt",
                           std::vector<DrmNode>{{"card0", kUnknownModalias, "1", std::nullopt},
                                                {"card1", std::nullopt, std::nullopt, {}}},
                           std::nullopt}),
    kit::testing::RowName());

// The system's own database (udev's) names a well-known PCI device.
TEST(GraphicsDeviceSystemDatabaseTest, NamesAKnownDevice) {
  kit::testing::TemporaryDirectory sysfs;
  const auto device = sysfs.path() / "class" / "drm" / "card0" / "device";
  fs::create_directories(device);
  std::ofstream(device / "modalias") << "pci:v00008086d00001237sv00001AF4sd00001100bc06sc00i00\n";
  // Leaving out the second argument selects the system's database. The tree needs no boot flag, as
  // card0 is its only card.
  const auto name = graphicsDeviceName(sysfs.path());
  // Asserted, not just expected, because the next check dereferences the name.
  ASSERT_TRUE(name.has_value()) << "udev's hardware database is missing";
  // Only the start is compared, so the rest of the model's text may differ between database
  // releases.
  EXPECT_EQ(name->rfind("Intel Corporation 440FX", 0), 0u) << *name;
}

}  // namespace
}  // namespace platform
