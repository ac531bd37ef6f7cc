/*
 * Ties together the method of a capture, its options, the camera's abilities and settings, the
 * warnings raised and the fallback. Only the method is mandatory. The nested records are held by
 * value, so their headers are included in full, while the encoder is just a reference parameter.
 * Copying a CaptureInfo copies the whole tree.
 */
#pragma once
// How the media of an upload was obtained, and with which camera.

#include <optional>
#include <set>

#include "analytics-events/camera_capabilities.h"
#include "analytics-events/camera_settings.h"
#include "analytics-events/capture_options.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// The raw value cannot be derived from the case name by a rule: upload becomes "Upload", but nfc
// becomes "NFC".
#define EVENTLINE_CAPTURE_METHOD_USED_CASES(X) \
  X(upload, "Upload")                          \
  X(camera, "Camera")                          \
  X(nfc, "NFC")

// Every warning is also a CaptureFeedback::ModelType, with the same raw value.
#define EVENTLINE_CAPTURE_WARNINGS_CASES(X) \
  X(cameraInactive, "CameraInactive")       \
  X(cameraNotWorking, "CameraNotWorking")   \
  X(barcode, "Barcode")                     \
  X(cutoff, "Cutoff")                       \
  X(blur, "Blur")                           \
  X(glare, "Glare")                         \
  X(noFace, "NoFace")                       \
  X(multipleFaces, "MultipleFaces")         \
  X(invalidSize, "InvalidSize")             \
  X(invalidType, "InvalidType")             \
  X(unsupportedFile, "UnsupportedFile")     \
  X(requestError, "RequestError")           \
  X(videoTimeout, "VideoTimeout")           \
  X(videoError, "VideoError")

// A new reason needs just a new entry here, since the enum and its raw values both come from this
// list.
#define EVENTLINE_FALLBACK_REASON_CASES(X)          \
  X(classificationFailed, "ClassificationFailed")   \
  X(manualCaptureSelected, "ManualCaptureSelected") \
  X(notSupportedDocument, "NotSupportedDocument")

class CaptureInfo {
 public:
  enum class CaptureMethodUsed { EVENTLINE_CAPTURE_METHOD_USED_CASES(PLATFORM_ENUM_CASE) };
  enum class CaptureWarnings { EVENTLINE_CAPTURE_WARNINGS_CASES(PLATFORM_ENUM_CASE) };
  enum class FallbackReason { EVENTLINE_FALLBACK_REASON_CASES(PLATFORM_ENUM_CASE) };

  // hasFallback and fallbackReason are independent arguments, and their types allow a reason
  // without a fallback. Keeping the two consistent is up to the caller.
  CaptureInfo(CaptureMethodUsed captureMethodUsed, std::optional<CaptureOptions> captureOptions,
              std::optional<CameraCapabilities> cameraCapabilities,
              std::optional<CameraSettings> cameraSettings,
              std::optional<std::set<CaptureWarnings>> captureWarnings,
              std::optional<bool> hasFallback, std::optional<FallbackReason> fallbackReason);

  void encode(platform::Encoder& encoder) const;

 private:
  CaptureMethodUsed captureMethodUsed_;
  std::optional<CaptureOptions> captureOptions_;
  std::optional<CameraCapabilities> cameraCapabilities_;
  std::optional<CameraSettings> cameraSettings_;
  // The set keeps each warning once and iterates by enumerator value, not in the order of
  // insertion. An empty set and an absent one are different states.
  std::optional<std::set<CaptureWarnings>> captureWarnings_;
  std::optional<bool> hasFallback_;
  std::optional<FallbackReason> fallbackReason_;
};

// The class must be complete enough to name its enums, so these lines follow it, still inside the
// namespace.
PLATFORM_RAW_VALUES(CaptureInfo::CaptureMethodUsed, EVENTLINE_CAPTURE_METHOD_USED_CASES)
PLATFORM_RAW_VALUES(CaptureInfo::CaptureWarnings, EVENTLINE_CAPTURE_WARNINGS_CASES)
PLATFORM_RAW_VALUES(CaptureInfo::FallbackReason, EVENTLINE_FALLBACK_REASON_CASES)

}  // namespace eventline
