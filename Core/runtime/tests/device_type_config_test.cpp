// The device classification offered to modules.

#include "Core/runtime/device_type_config.h"

#include <gtest/gtest.h>

#include "tests/support/row_name.h"

namespace core {
namespace {

using SizeType = DeviceTypeConfig::SizeType;

// A configuration and the exact text it must give.
struct DeviceDescriptionCase {
  const char* name;
  DeviceTypeConfig config;
  const char* description;
};

class DeviceTypeConfigDescriptions : public ::testing::TestWithParam<DeviceDescriptionCase> {};

TEST_P(DeviceTypeConfigDescriptions, NameTheCaseAndItsPayload) {
  EXPECT_EQ(GetParam().config.description(), GetParam().description);
}

// A phone names its size in parentheses. A pad adds a word only when it is modal: true gives "iPad
// (Modal)" and false gives plain "iPad".
INSTANTIATE_TEST_SUITE_P(
    Descriptions, DeviceTypeConfigDescriptions,
    ::testing::Values(
        DeviceDescriptionCase{"SmallPhone", DeviceTypeConfig::iPhone{SizeType::small},
                              "iPhone (small)"},
        DeviceDescriptionCase{"MediumPhone", DeviceTypeConfig::iPhone{SizeType::medium},
                              "iPhone (medium)"},
        DeviceDescriptionCase{"LargePhone", DeviceTypeConfig::iPhone{SizeType::large},
                              "iPhone (large)"},
        DeviceDescriptionCase{"ModalPad", DeviceTypeConfig::iPad{true}, "iPad (Modal)"},
        DeviceDescriptionCase{"Pad", DeviceTypeConfig::iPad{false}, "iPad"}),
    kit::testing::RowName());

// Asking for the other case's payload is allowed and does not throw: a phone reports that it is
// not modal, and a pad gives an empty size.
TEST(DeviceTypeConfigTest, AccessorsFollowTheCase) {
  const DeviceTypeConfig phone = DeviceTypeConfig::iPhone{SizeType::large};
  EXPECT_TRUE(phone.isIphone());
  EXPECT_FALSE(phone.isIpad());
  EXPECT_FALSE(phone.isModal());
  EXPECT_EQ(phone.iPhoneSizeType(), SizeType::large);
  const DeviceTypeConfig pad = DeviceTypeConfig::iPad{true};
  EXPECT_TRUE(pad.isIpad());
  EXPECT_TRUE(pad.isModal());
  EXPECT_EQ(pad.iPhoneSizeType(), std::nullopt);
}

// The left side is wrapped so that the comparison is between whole configurations, not between two
// bare payloads. Both the case and its payload count, so a pad that is not modal still differs
// from a small phone.
TEST(DeviceTypeConfigTest, PadsAreEqualExactlyWhenTheirModalityIsAndNeverEqualAPhone) {
  EXPECT_EQ(DeviceTypeConfig(DeviceTypeConfig::iPad{true}), DeviceTypeConfig::iPad{true});
  EXPECT_NE(DeviceTypeConfig(DeviceTypeConfig::iPad{true}), DeviceTypeConfig::iPad{false});
  EXPECT_NE(DeviceTypeConfig(DeviceTypeConfig::iPad{false}),
            DeviceTypeConfig::iPhone{SizeType::small});
  EXPECT_EQ(DeviceTypeConfig(DeviceTypeConfig::iPhone{SizeType::small}),
            DeviceTypeConfig::iPhone{SizeType::small});
  EXPECT_NE(DeviceTypeConfig(DeviceTypeConfig::iPhone{SizeType::small}),
            DeviceTypeConfig::iPhone{SizeType::medium});
}

// The inputs of the classification, with the height in points and not in pixels, and the
// configuration expected from them.
struct DeviceConfigCase {
  const char* name;
  double heightInPoints;
  platform::UserInterfaceIdiom idiom;
  bool isModal;
  DeviceTypeConfig expected;
};

class DeviceTypeConfigOfDevice : public ::testing::TestWithParam<DeviceConfigCase> {};

// Builds a device and a screen for each row, so no row depends on the machine that runs the test.
TEST_P(DeviceTypeConfigOfDevice, ClassifiesByIdiomThenHeight) {
  const auto& row = GetParam();
  auto device = std::make_shared<platform::Device>("/nonexistent/os-release");
  // Set by hand, so the row decides the idiom and not what the device would find out about itself.
  device->setUserInterfaceIdiom(row.idiom);
  // The width is 390 in every row; among the screen's measures only the height changes.
  auto screen =
      std::make_shared<platform::Screen>(platform::Screen::Size{390, row.heightInPoints}, 3);
  EXPECT_EQ(DeviceTypeConfig::config(row.isModal, DeviceInfo(device, screen)), row.expected);
}

// The rows at 667 and 668 sit on both sides of the step from medium to large, so a comparison that
// is off by one fails here. An unspecified idiom is classified as a phone. The first row asks for
// modal, which a phone drops. The pad of 500 points is shorter than the small phone of 568 and is
// still a pad, which shows that the idiom is decided before the height; a pad keeps the modal flag
// as given.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceTypeConfigOfDevice,
    ::testing::Values(DeviceConfigCase{"Phone568IsSmall", 568, platform::UserInterfaceIdiom::phone,
                                       true, DeviceTypeConfig::iPhone{SizeType::small}},
                      DeviceConfigCase{"Phone667IsMedium", 667, platform::UserInterfaceIdiom::phone,
                                       false, DeviceTypeConfig::iPhone{SizeType::medium}},
                      DeviceConfigCase{"Phone668IsLarge", 668,
                                       platform::UserInterfaceIdiom::unspecified, false,
                                       DeviceTypeConfig::iPhone{SizeType::large}},
                      DeviceConfigCase{"PadKeepsModal", 1024, platform::UserInterfaceIdiom::pad,
                                       true, DeviceTypeConfig::iPad{true}},
                      DeviceConfigCase{"SmallPadIsStillAPad", 500,
                                       platform::UserInterfaceIdiom::pad, false,
                                       DeviceTypeConfig::iPad{false}}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
