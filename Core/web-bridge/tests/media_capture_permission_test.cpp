// A page's camera and microphone requests stand for the kit's permissions
// only while the main frame shows the bridge page's origin.

#include <gtest/gtest.h>

#include "Core/web-bridge/media_capture_permission.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// One case: what the page asks for, the address its main frame shows, and the permission expected.
// A nullopt permission means that the request maps to none.
struct MediaCaptureRow {
  std::string name;
  std::string mainFrameURL;
  bool camera;
  bool microphone;
  std::optional<Permission> permission;
};

class MediaCapturePermissionTest : public ::testing::TestWithParam<MediaCaptureRow> {};

TEST_P(MediaCapturePermissionTest, MapsTheRequestOnTheBridgeOriginOnly) {
  const auto& row = GetParam();
  const auto bridge = *platform::URL::fromString("http://127.0.0.1:8080/capture/bridge.html");
  platform::MediaCaptureRequest request{row.camera, row.microphone, row.mainFrameURL};
  EXPECT_EQ(mediaCapturePermission(request, bridge), row.permission);
}

// Carries a query that the bridge address in the test lacks, so a comparison of whole addresses
// would fail the rows that use it.
constexpr const char* kBridgePage = "http://127.0.0.1:8080/capture/bridge.html?run=1";

// An origin is scheme, host and port together. Three rows each change one part, to 8081, https or
// localhost, and expect nullopt; localhost counts as another host even though it also names the
// loopback. A different path, /other, still maps to the camera. The blank and empty addresses
// match no origin, and a request for neither device gives nullopt even on the bridge page.
INSTANTIATE_TEST_SUITE_P(
    Requests, MediaCapturePermissionTest,
    ::testing::Values(
        MediaCaptureRow{"Camera", kBridgePage, true, false, Permission::camera},
        MediaCaptureRow{"Microphone", kBridgePage, false, true, Permission::microphone},
        MediaCaptureRow{"Both", kBridgePage, true, true, Permission::cameraAndMicrophone},
        MediaCaptureRow{"Neither", kBridgePage, false, false, std::nullopt},
        MediaCaptureRow{"AnotherPageOfTheOrigin", "http://127.0.0.1:8080/other", true, false,
                        Permission::camera},
        MediaCaptureRow{"AnotherPort", "http://127.0.0.1:8081/capture/bridge.html", true, true,
                        std::nullopt},
        MediaCaptureRow{"AnotherScheme", "https://127.0.0.1:8080/capture/bridge.html", true, false,
                        std::nullopt},
        MediaCaptureRow{"AnotherHost", "http://localhost:8080/capture/bridge.html", false, true,
                        std::nullopt},
        MediaCaptureRow{"BlankPage", "about:blank", true, false, std::nullopt},
        MediaCaptureRow{"NothingShownYet", "", true, false, std::nullopt}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
