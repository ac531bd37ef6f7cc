#pragma once
// Developer overrides: switches a developer sets for test builds. The kit
// reads only `featureFlags`, which start-up merges into the remote
// configuration; every other field is carried unchanged and no switch of the
// kit consults it.
//
// JSON: members named as the fields; a missing or null member is an absent
// field, a member of the wrong type fails the whole record, other members are
// ignored (and not written back).

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Core/camera/capture_mock.h"
#include "Core/foundation/json.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/coding_fwd.h"

namespace core {

struct TestPermissions {
  // JSON: {"granted": {}}, {"denied": {}} or {"undetermined": {}}.
  enum class Status { granted, denied, undetermined };

  Status microphone;
  Status camera;
  Status nfc;
  Status internet;
  Status storage;
  Status photoLibrary;

  // All six members are required.
  static constexpr auto codingFields() {
    return std::tuple{platform::field("microphone", &TestPermissions::microphone),
                      platform::field("camera", &TestPermissions::camera),
                      platform::field("nfc", &TestPermissions::nfc),
                      platform::field("internet", &TestPermissions::internet),
                      platform::field("storage", &TestPermissions::storage),
                      platform::field("photoLibrary", &TestPermissions::photoLibrary)};
  }
};

struct SDKOverrides {
  std::optional<bool> disableNfc;
  std::optional<bool> disableMobileSdkAnalytics;
  std::optional<bool> enableUserAnalyticsCallbackEvents;
  std::optional<std::string> bridgeUrl;
  std::optional<bool> setAriaLabelToDataQa;
  std::optional<bool> addTextBoxForBridgeTests;
  // The URL's text as given.
  std::optional<std::string> videoUrlForDocumentCaptureTests;
  std::optional<std::vector<CaptureMock>> captureMocks;
  std::optional<bool> webModulesOnly;
  std::optional<bool> shouldSkipWebModulePermissionScreen;
  // Deep-merged into the remote configuration at start-up.
  std::optional<JSON> featureFlags;
  std::optional<TestPermissions> permissions;

  // The user-defaults entry of the persisted record.
  static constexpr const char* userDefaultsKey = "sdkoverrides";

  // Stores the record's JSON in the standard user defaults, or removes the
  // entry when there is no record. A record that cannot be written (a
  // feature flag that is no JSON number, say) leaves the entry as it was.
  // The kit never reads the entry back.
  static void setUserDefaults(const std::optional<SDKOverrides>& overrides);

  static constexpr auto codingFields() {
    return std::tuple{
        platform::field("disableNfc", &SDKOverrides::disableNfc),
        platform::field("disableMobileSdkAnalytics", &SDKOverrides::disableMobileSdkAnalytics),
        platform::field("enableUserAnalyticsCallbackEvents",
                        &SDKOverrides::enableUserAnalyticsCallbackEvents),
        platform::field("bridgeUrl", &SDKOverrides::bridgeUrl),
        platform::field("setAriaLabelToDataQa", &SDKOverrides::setAriaLabelToDataQa),
        platform::field("addTextBoxForBridgeTests", &SDKOverrides::addTextBoxForBridgeTests),
        platform::field("videoUrlForDocumentCaptureTests",
                        &SDKOverrides::videoUrlForDocumentCaptureTests),
        platform::field("captureMocks", &SDKOverrides::captureMocks),
        platform::field("webModulesOnly", &SDKOverrides::webModulesOnly),
        platform::field("shouldSkipWebModulePermissionScreen",
                        &SDKOverrides::shouldSkipWebModulePermissionScreen),
        platform::field("featureFlags", &SDKOverrides::featureFlags),
        platform::field("permissions", &SDKOverrides::permissions)};
  }
};

}  // namespace core

namespace platform {

template <class T>
struct Coding;

// Members other than the three cases are ignored; unless exactly one case
// remains, a type mismatch "Invalid number of keys found, expected one.".
template <>
struct Coding<core::TestPermissions::Status> {
  static void encode(const core::TestPermissions::Status& status, Encoder& encoder);
  static core::TestPermissions::Status decode(const Decoder& decoder);
};

}  // namespace platform
