/*
 * Tests what a device reports and how a screen computes its pixels and shares its style. Each row
 * of the os-release table is written to a temporary file, a device is built from that file, and
 * its name and version are compared with the row or, where the row has none, with what uname
 * gives. The remaining tests cover the environment, the defaults and setters, and the objects and
 * style that the whole process shares.
 */
#include "platform/device/device.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/screen.h"
#include "platform/environment/tests/scoped_environment.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct OsReleaseCase {
  // Also part of the temporary file's name, so it must be unique in the table and fit in a path.
  std::string name;
  std::optional<std::string> contents;       // nullopt: no file at all
  std::optional<std::string> systemName;     // nullopt: the kernel's
  std::optional<std::string> systemVersion;  // nullopt: the kernel's
};

class DeviceOsReleaseTest : public ::testing::TestWithParam<OsReleaseCase> {};

TEST_P(DeviceOsReleaseTest, ReadsTheSystemFromOsReleaseElseTheKernel) {
  const auto& c = GetParam();
  const auto file =
      fs::temp_directory_path() / ("os-release-" + std::to_string(::getpid()) + "-" + c.name);
  // Without contents no file is made, so opening it fails and both values fall back to the
  // kernel's.
  if (c.contents) std::ofstream(file) << *c.contents;
  utsname kernel{};
  // The fallback is taken from the same call the device makes, so the test does not depend on the
  // kernel it runs on.
  uname(&kernel);
  Device device(file);
  EXPECT_EQ(device.systemName(), c.systemName.value_or(kernel.sysname));
  EXPECT_EQ(device.systemVersion(), c.systemVersion.value_or(kernel.release));
  fs::remove(file);
}

// SingleQuoted and LastAssignmentWins leave out VERSION_ID, so they also check that one key can
// fall back while the other is read. PrefixIsNotTheKey holds because the match includes the equals
// sign: "NAMESPACE=x" does not start with "NAME=".
INSTANTIATE_TEST_SUITE_P(
    Files, DeviceOsReleaseTest,
    ::testing::Values(
        OsReleaseCase{"Quoted",
                      "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                      "NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n",
                      "Debian GNU/Linux", "12"},
        OsReleaseCase{"Unquoted", "NAME=Fedora\nVERSION_ID=40\n", "Fedora", "40"},
        OsReleaseCase{"SingleQuoted", "NAME='Arch Linux'\n", "Arch Linux", std::nullopt},
        OsReleaseCase{"Escaped", "NAME=\"Say \\\"hi\\\"\"\nVERSION_ID=\"1\"\n", "Say \"hi\"", "1"},
        OsReleaseCase{"LastAssignmentWins", "NAME=A\nNAME=B\n", "B", std::nullopt},
        OsReleaseCase{"EmptyValues", "NAME=\"\"\nVERSION_ID=\n", std::nullopt, std::nullopt},
        OsReleaseCase{"PrefixIsNotTheKey", "NAMESPACE=x\nVERSION_IDX=9\n", std::nullopt,
                      std::nullopt},
        OsReleaseCase{"NoFile", std::nullopt, std::nullopt, std::nullopt}),
    kit::testing::RowName());

TEST(DeviceTest, TheModelIdentifierComesFromTheEnvironment) {
  testing::ScopedEnvironment environment;
  Device device;
  // The device already exists when the variable changes, so a value stored by its constructor
  // would fail here.
  environment.set("SIMULATOR_MODEL_IDENTIFIER", std::nullopt);
  EXPECT_EQ(device.modelIdentifier(), "UNKNOWN");
  environment.set("SIMULATOR_MODEL_IDENTIFIER", "Phone15,2");
  EXPECT_EQ(device.modelIdentifier(), "Phone15,2");
}

TEST(DeviceTest, LinuxDefaults) {
  const auto& device = Device::current();
  // This compares the pointers, so both calls must give the same object, not just equal ones.
  EXPECT_EQ(device, Device::current());
  EXPECT_FALSE(device->name().empty());
  // The setters are tried on a separate device, which leaves the shared one unchanged.
  Device fresh;
  EXPECT_EQ(fresh.userInterfaceIdiom(), UserInterfaceIdiom::unspecified);
  EXPECT_EQ(fresh.orientation(), DeviceOrientation::unknown);
  fresh.setUserInterfaceIdiom(UserInterfaceIdiom::pad);
  fresh.setOrientation(DeviceOrientation::faceUp);
  EXPECT_EQ(fresh.userInterfaceIdiom(), UserInterfaceIdiom::pad);
  EXPECT_EQ(fresh.orientation(), DeviceOrientation::faceUp);
}

TEST(ScreenTest, NativeBoundsArePointsTimesScale) {
  const ScopedUserInterfaceStyle leaveTheStyleAsFound(currentUserInterfaceStyle());
  Screen screen({320, 568}, 2);
  EXPECT_EQ(screen.nativeBounds(), (Screen::Size{640, 1136}));
  EXPECT_EQ(screen.nativeScale(), 2);
  EXPECT_EQ(screen.nativeBounds().height / screen.nativeScale(), 568);
  // Size and scale are replaced together: 414 * 3 = 1242 and 896 * 3 = 2688.
  screen.setBounds({414, 896}, 3);
  EXPECT_EQ(screen.bounds(), (Screen::Size{414, 896}));
  EXPECT_EQ(screen.nativeBounds(), (Screen::Size{1242, 2688}));
  // Holds only if nothing has set the process's style earlier, as a screen has no style of its
  // own.
  EXPECT_EQ(screen.userInterfaceStyle(), UserInterfaceStyle::unspecified);
  screen.setUserInterfaceStyle(UserInterfaceStyle::dark);
  EXPECT_EQ(screen.userInterfaceStyle(), UserInterfaceStyle::dark);
}

TEST(ScreenTest, EveryScreenSharesTheProcessStyle) {
  const ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
  Screen screen({320, 568}, 2);
  EXPECT_EQ(screen.userInterfaceStyle(), UserInterfaceStyle::light);
  screen.setUserInterfaceStyle(UserInterfaceStyle::dark);
  // A style set through one screen shows in the free function and in the main screen, since
  // neither screen keeps a copy.
  EXPECT_EQ(currentUserInterfaceStyle(), UserInterfaceStyle::dark);
  EXPECT_EQ(Screen::main()->userInterfaceStyle(), UserInterfaceStyle::dark);
}

TEST(ScreenTest, TheMainScreenIsOneForTheProcess) {
  EXPECT_EQ(Screen::main(), Screen::main());
  // Any positive height will do, as the main screen's size can be set while the process runs.
  EXPECT_GT(Screen::main()->bounds().height, 0);
}

}  // namespace
}  // namespace platform
