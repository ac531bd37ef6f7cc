#pragma once
// The message types a hosted page posts to the kit. Their order is the
// protocol's: the injected script walks them in this order.

#include <tuple>

#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace core {

#define CORE_CAPTURE_SDK_CALLBACK_CASES(X) \
  X(bootstrapError)                        \
  X(bootstrapComplete)                     \
  X(captureModuleFinish)                   \
  X(captureModuleError)                    \
  X(captureModuleUnsupported)              \
  X(crossDeviceStart)                      \
  X(navigationExternalLink)                \
  X(navigationExit)                        \
  X(analyticsV2Send)                       \
  X(onMedia)                               \
  X(onBiometricTokenGenerated)             \
  X(onBiometricTokenRequested)             \
  X(permissionDenied)

enum class CaptureSDKCallback { CORE_CAPTURE_SDK_CALLBACK_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(CaptureSDKCallback, CORE_CAPTURE_SDK_CALLBACK_CASES)

// The decoded envelope: only its type; the body travels as posted.
struct CaptureSDKMessage {
  CaptureSDKCallback type;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("type", &CaptureSDKMessage::type)};
  }
};

}  // namespace core
