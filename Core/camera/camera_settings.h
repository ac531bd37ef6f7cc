#pragma once
// The description of one camera set-up that a capture module hands to the
// camera: which camera, which resolution with which fallback, how the
// preview fills its layer, whether sound is recorded, a device-configuration
// function and the photo options. Stored as given; nothing is checked.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/media/capture_device.h"
#include "platform/media/capture_device_format.h"
#include "platform/media/capture_photo_output.h"
#include "platform/media/capture_preview_layer.h"
#include "platform/media/capture_session.h"
#include "platform/media/geometry.h"

namespace core {

struct CameraSettings {
  enum class Format { photo, hd1280x720, hd1920x1080, hd1920x1440, vga640x480 };

  // Carried for the module; the camera does not read it.
  std::string flow;
  platform::CaptureDevicePosition position = platform::CaptureDevicePosition::unspecified;
  Format format = Format::photo;
  std::optional<Format> fallbackFormat;
  // Carried for the module; the camera does not read it.
  std::optional<platform::FocusMode> focusMode;
  // Millimetres.
  std::optional<int> maximumFocusDistance;
  platform::LayerVideoGravity previewGravity = platform::LayerVideoGravity::resizeAspect;
  bool recordAudio = false;
  // Run once on the video device during set-up; may throw.
  std::function<void(platform::CaptureDevice&)> configure;
  // Overrides the format's default photo size.
  std::optional<platform::Size> maxPhotoDimensions;
  bool forcePhotoResize = false;
  platform::PhotoQualityPrioritization photoQualityPrioritization =
      platform::PhotoQualityPrioritization::balanced;
  bool isAutoVirtualDeviceFusionEnabled = false;
  bool isContentAwareDistortionCorrectionEnabled = false;
};

// The session preset of a format; none for hd1920x1440, which takes the
// device's own 1920x1440 format instead.
std::optional<platform::SessionPreset> sessionPreset(CameraSettings::Format format);

// The default photo size of a format, portrait (width x height).
platform::Size defaultPhotoSize(CameraSettings::Format format);

// The size a photo aims at: maxPhotoDimensions when set, else the format's
// default size.
platform::Size photoTargetSize(const CameraSettings& settings);

// A size turned landscape: the longer side as width, each side truncated
// towards zero to a 32-bit integer (sides beyond its range are clamped to
// it, and a side that is no number counts as 0).
platform::VideoDimensions landscapeDimensions(platform::Size size);

}  // namespace core
