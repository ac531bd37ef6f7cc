/*
 * Tests how a new camera session prepares its capture session: the preset or device format it ends
 * with, whether the camera's input goes in, and what is logged. All of this happens inside
 * CameraRig::make(), so a test first scripts the settings and the synthetic parts, then calls
 * make() and reads the results without starting the session. One table combines formats, fallbacks
 * and refused presets. The remaining tests make one part fail at a time: the session's input, the
 * camera, its lock or the configure function.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Core/camera/camera_session.h"
#include "Core/camera/tests/camera_test_support.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using Format = CameraSettings::Format;
using platform::SessionPreset;
using platform::SyntheticCaptureDevice;
using platform::VideoDimensions;

struct SetUpRow {
  std::string name;
  Format format;
  std::optional<Format> fallback;
  // An empty list keeps the rig's own camera with the standard formats; a filled one replaces that
  // camera.
  std::vector<platform::CaptureDeviceFormat> cameraFormats;
  std::vector<SessionPreset> refusedPresets;
  // Expected: the preset the session ends with, whether the camera's input
  // is in the session, the camera's size, and every message with the
  // operation that logged it.
  SessionPreset preset;
  bool inputAdded;
  VideoDimensions activeSize;
  std::vector<std::pair<std::string, std::string>> messages;
};

// The standard list less its last entry, so a search for 1920x1440 finds nothing and the camera
// stays at 640x480.
std::vector<platform::CaptureDeviceFormat> withoutHd1920x1440() {
  return {SyntheticCaptureDevice::videoFormat(640, 480),
          SyntheticCaptureDevice::videoFormat(1280, 720),
          SyntheticCaptureDevice::videoFormat(1920, 1080)};
}

// The standard formats: 640x480, 1280x720, 1920x1080 and 1920x1440 '420f'.
class CameraSetUpTest : public ::testing::TestWithParam<SetUpRow> {};

TEST_P(CameraSetUpTest, ChoosesPresetOrFormatAndLogsEachFailureOnce) {
  const auto& row = GetParam();
  testing::CameraRig rig;
  rig.settings.format = row.format;
  rig.settings.fallbackFormat = row.fallback;
  if (!row.cameraFormats.empty()) {
    SyntheticCaptureDevice::CameraOptions options;
    options.formats = row.cameraFormats;
    rig.camera = SyntheticCaptureDevice::camera(options);
  }
  // Refusals must be scripted before make(), since the presets are tried during that call.
  for (const auto preset : row.refusedPresets) rig.captureSession->refusePreset(preset);
  rig.make();

  EXPECT_EQ(rig.captureSession->sessionPreset(), row.preset);
  EXPECT_EQ(rig.captureSession->inputs().size(), row.inputAdded ? 1u : 0u);
  EXPECT_EQ(rig.camera->activeFormat().dimensions, row.activeSize);
  const auto records = rig.logger->records();
  // Fatal on a mismatch, because the loop below uses the same index for both lists.
  ASSERT_EQ(records.size(), row.messages.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].level, Logging::Level::error);
    EXPECT_EQ(records[i].message, row.messages[i].first);
    // Searched for and not compared whole: the text of a source location's function name depends
    // on the compiler and may include the full signature.
    EXPECT_NE(records[i].function.find(row.messages[i].second), std::string::npos)
        << records[i].function;
  }
}

// 1920x1440 has no preset of its own. With a fallback, that preset lets the input in and the
// device format is then raised to 1920x1440; without one the device format is set alone, and the
// session keeps high, the preset left when none was set. For the same reason 1920x1440 as a
// fallback adds no second attempt, and the message names the photo preset. When both presets are
// refused, the message names the last one tried. Rows without an input leave the camera at
// 640x480.
INSTANTIATE_TEST_SUITE_P(
    SetUp, CameraSetUpTest,
    ::testing::Values(
        SetUpRow{"a format with a preset takes it",
                 Format::photo,
                 std::nullopt,
                 {},
                 {},
                 SessionPreset::photo,
                 true,
                 {1920, 1440},
                 {}},
        SetUpRow{"1920x1440 with a fallback sets the fallback preset then the device format",
                 Format::hd1920x1440,
                 Format::hd1920x1080,
                 {},
                 {},
                 SessionPreset::hd1920x1080,
                 true,
                 {1920, 1440},
                 {}},
        SetUpRow{"1920x1440 without a fallback takes the device format alone",
                 Format::hd1920x1440,
                 std::nullopt,
                 {},
                 {},
                 SessionPreset::high,
                 true,
                 {1920, 1440},
                 {}},
        SetUpRow{"1920x1440 without a fallback on a device without it adds nothing, silently",
                 Format::hd1920x1440,
                 std::nullopt,
                 withoutHd1920x1440(),
                 {},
                 SessionPreset::high,
                 false,
                 {640, 480},
                 {}},
        SetUpRow{"a refused preset falls back without a message",
                 Format::photo,
                 Format::vga640x480,
                 {},
                 {SessionPreset::photo},
                 SessionPreset::vga640x480,
                 true,
                 {640, 480},
                 {}},
        SetUpRow{"1920x1440 is no fallback: only the format's preset is tried",
                 Format::photo,
                 Format::hd1920x1440,
                 {},
                 {SessionPreset::photo},
                 SessionPreset::high,
                 false,
                 {640, 480},
                 {{"Unable to set capture preset for resolution on capture session: "
                   "CaptureSessionPresetPhoto",
                   "setUpCaptureSessionPreset"}}},
        SetUpRow{"both presets refused: one message naming the fallback's",
                 Format::photo,
                 Format::vga640x480,
                 {},
                 {SessionPreset::photo, SessionPreset::vga640x480},
                 SessionPreset::high,
                 false,
                 {640, 480},
                 {{"Unable to set capture preset for resolution on capture session: "
                   "CaptureSessionPreset640x480",
                   "setUpCaptureSessionPreset"}}},
        SetUpRow{"a fallback equal to the format repeats the attempt",
                 Format::hd1280x720,
                 Format::hd1280x720,
                 {},
                 {},
                 SessionPreset::hd1280x720,
                 true,
                 {1280, 720},
                 {}}),
    kit::testing::RowName());

TEST(CameraSetUpFailureTest, AnInputTheSessionRefusesIsNamedOnceAfterTheLastPreset) {
  testing::CameraRig rig;
  rig.settings.format = Format::photo;
  rig.settings.fallbackFormat = Format::hd1280x720;
  // The session accepts both presets but no input. The photo preset is set and the input refused,
  // then 1280x720 is set and the input refused again; only after that is the one message logged.
  rig.captureSession->setRefusesInputs(true);
  rig.make();
  ASSERT_EQ(rig.logger->records().size(), 1u);
  const auto record = rig.logger->records().front();
  EXPECT_EQ(record.message,
            "Unable to add video capture device input to capture session: "
            "<CaptureDeviceInput: Synthetic Camera [synthetic-camera:1]>");
  EXPECT_NE(record.function.find("setUpCaptureSessionPreset"), std::string::npos);
  EXPECT_EQ(rig.captureSession->sessionPreset(), SessionPreset::hd1280x720)
      << "the last preset set stays";
}

TEST(CameraSetUpFailureTest, NoInputForAMissingOrRefusingCamera) {
  {
    testing::CameraRig rig;
    // With no device at all, the message prints "nil" in place of the camera's name.
    rig.withCamera = false;
    rig.make();
    EXPECT_EQ(
        rig.logger->messages(),
        std::vector<std::string>{"Unable to create video capture device input for device: nil"});
    EXPECT_NE(rig.logger->records().front().function.find("addCameraInput"), std::string::npos);
  }
  testing::CameraRig rig;
  // Here the camera itself refuses, so the input cannot even be created. In the test above the
  // input exists and the capture session turns it down, which gives a different message.
  rig.camera->setRefusesInput(true);
  rig.make();
  EXPECT_EQ(rig.logger->messages(),
            std::vector<std::string>{"Unable to create video capture device input for device: "
                                     "Synthetic Camera [synthetic-camera:1]"});
  EXPECT_TRUE(rig.captureSession->inputs().empty());
}

TEST(CameraSetUpFailureTest, ARefusedLockKeepsTheFormatAndIsLoggedWithItsError) {
  testing::CameraRig rig;
  rig.settings.format = Format::hd1920x1440;
  // The fallback's preset gets the input into the session, so the refused lock spoils only the
  // later step to 1920x1440. That is why the camera stays at 640x480 while one input is still
  // present.
  rig.settings.fallbackFormat = Format::vga640x480;
  rig.camera->setRefusesLock(true);
  rig.make();
  ASSERT_EQ(rig.logger->messages(), std::vector<std::string>{"Unable to set activeFormat"});
  const auto record = rig.logger->records().front();
  EXPECT_TRUE(record.hasError);
  EXPECT_NE(record.function.find("setUpCaptureSessionActiveFormat"), std::string::npos);
  EXPECT_EQ(rig.camera->activeFormat().dimensions, (VideoDimensions{640, 480}));
  EXPECT_EQ(rig.captureSession->inputs().size(), 1u);
}

TEST(CameraSetUpFailureTest, TheConfigureFunctionGetsTheDeviceAndItsErrorIsLogged) {
  testing::CameraRig rig;
  std::string configured;
  // The function records the device before it throws, so the test can check both that it was given
  // the camera and that its exception is logged without leaving make().
  rig.settings.configure = [&](platform::CaptureDevice& device) {
    configured = device.uniqueID();
    throw std::runtime_error("no such control");
  };
  rig.make();
  EXPECT_EQ(configured, "synthetic-camera:1");
  // The trailing space is part of the message and must match.
  ASSERT_EQ(rig.logger->messages(), std::vector<std::string>{"Unable to configure camera device "});
  EXPECT_TRUE(rig.logger->records().front().hasError);
  EXPECT_NE(rig.logger->records().front().function.find("configureDevice"), std::string::npos);
  EXPECT_EQ(rig.captureSession->inputs().size(), 1u) << "set-up goes on";
}

}  // namespace
}  // namespace core
