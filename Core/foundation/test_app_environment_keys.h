#pragma once
// Environment variables a test host application reads; published for such a
// host, never read by the kit itself.

namespace core::TestAppEnvironmentKeys {

inline constexpr const char* sdkParameters = "SDK_PARAMETERS";
inline constexpr const char* sdkCallbackPath = "SDK_CALLBACK_PATH";
inline constexpr const char* overrides = "SDK_OVERRIDES";
inline constexpr const char* requestPermissionsInTestApp = "REQUEST_PERMISSIONS_IN_TEST_APP";

}  // namespace core::TestAppEnvironmentKeys
