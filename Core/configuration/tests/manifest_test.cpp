// The application's manifest on real files, and NFC availability.

#include "Core/configuration/application_manifest_reader.h"

#include <gtest/gtest.h>

#include "Core/configuration/nfc_availability_checker.h"
#include "Core/configuration/tests/configuration_test_support.h"

namespace core {
namespace {

using testing::TemporaryFolder;

// Presence and text are separate questions: contains() is true for an entry of whatever JSON type,
// even null, while value() gives a string only for an entry that is one. The number 3 is therefore
// present yet reads as nullopt, and the empty string is a value of its own, not an absence.
TEST(ApplicationManifestReaderTest, EntriesOfAnyTypeArePresentAndOnlyTextsAreValues) {
  TemporaryFolder folder;
  folder.write("Info.json", R"({"NFCReaderUsageDescription": "", "CFBundleShortVersionString": 3,
                               "MinimumOSVersion": "15.0", "NSCameraUsageDescription": null})");
  const ApplicationManifestReader reader(*platform::Bundle::open(folder.path()));
  EXPECT_TRUE(reader.contains(ApplicationManifestKey::nfcReaderUsageDescription));
  EXPECT_EQ(reader.value(ApplicationManifestKey::nfcReaderUsageDescription), "");
  EXPECT_TRUE(reader.contains(ApplicationManifestKey::applicationVersion));
  EXPECT_EQ(reader.value(ApplicationManifestKey::applicationVersion), std::nullopt);
  EXPECT_EQ(reader.value(ApplicationManifestKey::minimumOSVersion), "15.0");
  EXPECT_TRUE(reader.contains(ApplicationManifestKey::cameraUsageDescription));
  EXPECT_FALSE(reader.contains(ApplicationManifestKey::targetOSVersion));

  // A malformed manifest has no entries.
  folder.write("Info.json", "{\"MinimumOSVersion\": ");
  // The same reader is asked again after the file is rewritten. It answered "15.0" before and
  // finds nothing now, so what it read earlier must not be kept.
  EXPECT_FALSE(reader.contains(ApplicationManifestKey::minimumOSVersion));
  EXPECT_EQ(reader.value(ApplicationManifestKey::minimumOSVersion), std::nullopt);
}

struct NFCRow {
  std::string name;
  platform::UserInterfaceIdiom idiom;
  // nullopt leaves the folder without an Info.json, which is a different case from a manifest of
  // "{}".
  std::optional<std::string> manifest;
  bool systemReads;
  bool expected;
  // Whether the system query may run at all. The idiom and the manifest have to be settled first,
  // since a refusal by either must leave the query uncalled.
  bool systemAsked;
};

class NFCAvailabilityTest : public ::testing::TestWithParam<NFCRow> {};

TEST_P(NFCAvailabilityTest, NeedsAPhoneTheUsageDescriptionAndTheSystem) {
  const auto& row = GetParam();
  TemporaryFolder folder;
  if (row.manifest) folder.write("Info.json", *row.manifest);
  auto device = std::make_shared<platform::Device>();
  device->setUserInterfaceIdiom(row.idiom);
  // Counts calls of the injected query, because the result alone can't tell a refusal by the
  // system from one made before asking it.
  int asked = 0;
  const NFCAvailabilityChecker checker(
      device, std::make_shared<ApplicationManifestReader>(*platform::Bundle::open(folder.path())),
      [&] {
        ++asked;
        return row.systemReads;
      });
  EXPECT_EQ(checker.isNFCReadAvailable(), row.expected);
  // Compares only "asked or not", so the checker is free to ask more than once.
  EXPECT_EQ(asked > 0, row.systemAsked);
}

const std::string kWithDescription = R"({"NFCReaderUsageDescription": "To read your passport"})";

// The last row fixes that the description's presence decides, not its text: "" still leads to the
// system query and to true.
INSTANTIATE_TEST_SUITE_P(
    Devices, NFCAvailabilityTest,
    ::testing::Values(NFCRow{"PhoneWithEverything", platform::UserInterfaceIdiom::phone,
                             kWithDescription, true, true, true},
                      NFCRow{"PhoneWithoutReader", platform::UserInterfaceIdiom::phone,
                             kWithDescription, false, false, true},
                      NFCRow{"TabletNever", platform::UserInterfaceIdiom::pad, kWithDescription,
                             true, false, false},
                      NFCRow{"UnspecifiedNever", platform::UserInterfaceIdiom::unspecified,
                             kWithDescription, true, false, false},
                      NFCRow{"NoDescriptionAsksNothing", platform::UserInterfaceIdiom::phone, "{}",
                             true, false, false},
                      NFCRow{"NoManifest", platform::UserInterfaceIdiom::phone, std::nullopt, true,
                             false, false},
                      NFCRow{"EmptyDescriptionCounts", platform::UserInterfaceIdiom::phone,
                             R"({"NFCReaderUsageDescription": ""})", true, true, true}),
    kit::testing::RowName());

// No query is passed here, so the checker uses its own. Phone and description are both in place,
// which leaves that query as the only reason for false.
TEST(NFCOnThisSystemTest, ReadsNoTags) {
  TemporaryFolder folder;
  folder.write("Info.json", kWithDescription);
  auto device = std::make_shared<platform::Device>();
  device->setUserInterfaceIdiom(platform::UserInterfaceIdiom::phone);
  EXPECT_FALSE(NFCAvailabilityChecker(device, std::make_shared<ApplicationManifestReader>(
                                                  *platform::Bundle::open(folder.path())))
                   .isNFCReadAvailable());
}

}  // namespace
}  // namespace core
