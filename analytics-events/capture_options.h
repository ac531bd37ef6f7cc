/*
 * Names the format and the camera module of a capture as two mandatory enums. Where nothing is
 * known about them, CaptureInfo leaves out the whole CaptureOptions, since a half-filled one
 * cannot be built.
 */
#pragma once
// The capture format and the camera implementation that captured.

#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

#define EVENTLINE_CAPTURE_FORMAT_CASES(X) \
  X(photo, "Photo")                       \
  X(video, "Video")

// The raw strings keep their own capitals, as in avfoundation with "AVFoundation", so look them up
// here instead of capitalising the case name.
#define EVENTLINE_CAMERA_MODULE_USED_CASES(X) \
  X(jsCamera, "JsCamera")                     \
  X(avfoundation, "AVFoundation")             \
  X(basic, "Basic")                           \
  X(camera1, "Camera1")                       \
  X(camera2, "Camera2")                       \
  X(cameraX, "CameraX")

class CaptureOptions {
 public:
  enum class CaptureFormat { EVENTLINE_CAPTURE_FORMAT_CASES(PLATFORM_ENUM_CASE) };
  enum class CameraModuleUsed { EVENTLINE_CAMERA_MODULE_USED_CASES(PLATFORM_ENUM_CASE) };

  CaptureOptions(CaptureFormat captureFormat, CameraModuleUsed cameraModuleUsed);

  void encode(platform::Encoder& encoder) const;

 private:
  CaptureFormat captureFormat_;
  CameraModuleUsed cameraModuleUsed_;
};

PLATFORM_RAW_VALUES(CaptureOptions::CaptureFormat, EVENTLINE_CAPTURE_FORMAT_CASES)
PLATFORM_RAW_VALUES(CaptureOptions::CameraModuleUsed, EVENTLINE_CAMERA_MODULE_USED_CASES)

}  // namespace eventline
