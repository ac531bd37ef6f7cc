// The device and the runtime snapshots sent with every upload.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analytics-events/device.h"
#include "analytics-events/dynamic_runtime_info.h"
#include "analytics-events/screen.h"
#include "analytics-events/tests/event_json.h"
#include "tests/support/row_name.h"

namespace eventline {
namespace {

using nlohmann::json;
using platform::Date;
using testing::encodeJSON;
using testing::encoding;
using testing::EncodingCase;

// Encodes device, screen and runtime snapshot values and compares them with the JSON expected for
// each. Two tests spell out larger values in full, and a table sends many small ones through a
// single parameterised test. A table row keeps a closure over a copy of its value, so encoding
// happens when the row runs and not when the table is built. The hardware built here serves the
// mobile device row; its two absent fields must not appear in that row's JSON.
Hardware appleHardware() {
  return Hardware(
      "Apple", "iPhone15,2",
      MobileHardware("Apple", "iPhone15,2", "Unknown GPU", std::nullopt, std::nullopt, false));
}

TEST(DeviceTest, BrowserDeviceMatchesGoldenJSON) {
  // The language "fr-FR" is passed twice but expected once, because the languages are held as a
  // set. The absent model, mobile hardware and OS version must leave no keys behind.
  const Device device(
      Device::DeviceType::desktop, Hardware("Framework", std::nullopt, std::nullopt),
      Os("Linux", std::nullopt, {"fr-FR", "en", "fr-FR"}),
      Browser("Firefox", "125.0", "Mozilla/5.0 (X11; Linux x86_64)", true, true, false, false));

  // Just the encoded side is sorted, since the literal already lists "en" before "fr-FR". A
  // language added to the literal has to keep that order or the comparison fails.
  EXPECT_EQ(testing::withSortedSets(encodeJSON(device), {"/os/deviceLanguages"}),
            json::parse(R"json({
      "deviceType": "Desktop",
      "hardware": {"manufacturer": "Framework"},
      "os": {"name": "Linux", "deviceLanguages": ["en", "fr-FR"]},
      "browser": {"name": "Firefox", "version": "125.0",
                  "userAgent": "Mozilla/5.0 (X11; Linux x86_64)", "wasmSupported": true,
                  "webglSupported": true, "webgl2Supported": false,
                  "hasTextureFloatExtension": false}})json"));
}

TEST(DeviceTest, ScreenMatchesGoldenJSON) {
  // The available size has a width but no height. The absent height drops out of the inner object,
  // while "availableSize" itself stays as {"width": 1179}.
  const Screen screen(Size(1179, 2556), Size(1179, std::nullopt), Screen::Orientation::portrait,
                      Screen::ScreenSelection::secondary, 3);

  EXPECT_EQ(encodeJSON(screen), json::parse(R"({
      "size": {"width": 1179, "height": 2556}, "availableSize": {"width": 1179},
      "orientation": "Portrait", "screenSelection": "Secondary", "pixelRatio": 3})"));
}

class DeviceRecordTest : public ::testing::TestWithParam<EncodingCase> {};

// Runs the row's closure, then compares the whole document, so an absent field that was written as
// anything at all fails the row.
TEST_P(DeviceRecordTest, WritesPresentFieldsOnly) {
  const json written = GetParam().encode();
  EXPECT_EQ(written, json::parse(GetParam().expected));
  // Guards the table as well as the encoder: if a row's expected text held a null by mistake, the
  // comparison above would pass and this check would still fail.
  EXPECT_FALSE(testing::containsNull(written));
}

// Absent and empty are different things in these rows. An absent field loses its key, but empty
// text is written as "", an empty language set as [], and a network without a connection type as
// "network": {}. The snapshot rows use Light with Dark to tell the two themes apart, and time zero
// to show that fraction digits are written even when they are all zero. The large height is 2^53 +
// 1, which a double cannot hold: passing through one would give 9007199254740992.
INSTANTIATE_TEST_SUITE_P(
    Records, DeviceRecordTest,
    ::testing::Values(
        EncodingCase{"HardwareAllAbsent",
                     encoding(Hardware(std::nullopt, std::nullopt, std::nullopt)), "{}"},
        EncodingCase{"NetworkWithoutConnection", encoding(Network(std::nullopt)), "{}"},
        EncodingCase{"SizeWithoutDimensions", encoding(Size(std::nullopt, std::nullopt)), "{}"},
        EncodingCase{
            "ScreenAllAbsent",
            encoding(Screen(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt)),
            "{}"},
        EncodingCase{"KitDeviceWithoutBrowser",
                     encoding(Device(Device::DeviceType::mobile, appleHardware(),
                                     Os("iOS", "17.4", {}), std::nullopt)),
                     R"({"deviceType": "Mobile",
                         "hardware": {"manufacturer": "Apple", "model": "iPhone15,2",
                                      "mobileHardware": {"brand": "Apple", "product": "iPhone15,2",
                                                         "gpuModel": "Unknown GPU",
                                                         "nfcCapable": false}},
                         "os": {"name": "iOS", "version": "17.4", "deviceLanguages": []}})"},
        EncodingCase{"MobileHardwareWithFingerprintAndProcessor",
                     encoding(MobileHardware("", "", "", "", "arm64e", true)),
                     R"({"brand": "", "product": "", "gpuModel": "", "deviceFingerprint": "",
                         "processor": "arm64e", "nfcCapable": true})"},
        EncodingCase{"BrowserWithOnlyRequiredFields",
                     encoding(Browser(std::nullopt, std::nullopt, "", false, false, false, false)),
                     R"({"userAgent": "", "wasmSupported": false, "webglSupported": false,
                         "webgl2Supported": false, "hasTextureFloatExtension": false})"},
        EncodingCase{"SnapshotWithoutScreenAndTime",
                     encoding(DynamicRuntimeInfo(DynamicRuntimeInfo::DeviceTheme::light,
                                                 DynamicRuntimeInfo::DisplayedTheme::dark,
                                                 Network(Network::ConnectionType::mobile5G),
                                                 std::nullopt, std::nullopt)),
                     R"({"deviceTheme": "Light", "displayedTheme": "Dark",
                         "network": {"connectionType": "Mobile5G"}})"},
        EncodingCase{"SnapshotWithScreenAndTime",
                     encoding(DynamicRuntimeInfo(DynamicRuntimeInfo::DeviceTheme::automatic,
                                                 DynamicRuntimeInfo::DisplayedTheme::automatic,
                                                 Network(std::nullopt), AnalyticsScreen::nfcScan,
                                                 Date::fromTimeIntervalSince1970(0))),
                     R"({"deviceTheme": "Automatic", "displayedTheme": "Automatic",
                         "network": {}, "screen": "NfcScan",
                         "timeOfChange": "1970-01-01T00:00:00.000000Z"})"},
        EncodingCase{"NegativeAndLargeSizes", encoding(Size(-1, 9007199254740993)),
                     R"({"width": -1, "height": 9007199254740993})"}),
    kit::testing::RowName());

}  // namespace
}  // namespace eventline
