#pragma once
// A camera or microphone. Its settings (format, frame durations, torch,
// focus, exposure, white balance, zoom) change only while a client holds the
// configuration lock, which the device may refuse; a change without it is a
// programming error (std::logic_error), as is a mode the device does not
// support (std::invalid_argument). Backends (the synthetic device, V4L2
// cameras, ALSA microphones) derive from it and put the settings into effect.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/capture_device_format.h"
#include "platform/media/capture_media_type.h"
#include "platform/media/geometry.h"
#include "platform/media/media_time.h"
#include "platform/media/sample_buffer.h"

namespace platform {

enum class CaptureDevicePosition { unspecified = 0, back = 1, front = 2 };

enum class CaptureDeviceType {
  builtInWideAngleCamera,
  builtInTelephotoCamera,
  builtInUltraWideCamera,
  builtInDualCamera,
  builtInTrueDepthCamera,
  microphone,
};

enum class TorchMode { off = 0, on = 1, automatic = 2 };
enum class FocusMode { locked = 0, autoFocus = 1, continuousAutoFocus = 2 };
enum class ExposureMode { locked = 0, autoExpose = 1, continuousAutoExposure = 2, custom = 3 };
enum class WhiteBalanceMode { locked = 0, autoWhiteBalance = 1, continuousAutoWhiteBalance = 2 };

// Why a running session lost a device.
enum class CaptureSessionInterruptionReason {
  videoDeviceNotAvailableInBackground = 1,
  audioDeviceInUseByAnotherClient = 2,
  videoDeviceInUseByAnotherClient = 3,
  videoDeviceNotAvailableWithMultipleForegroundApps = 4,
  videoDeviceNotAvailableDueToSystemPressure = 5,
};

class CaptureDevice;

// What a streaming device delivers to: the session that runs it.
class CaptureStreamSink {
 public:
  virtual ~CaptureStreamSink() = default;
  virtual void deviceDidOutput(const CaptureDevice& device,
                               const std::shared_ptr<const SampleBuffer>& sampleBuffer) = 0;
  virtual void deviceWasInterrupted(const CaptureDevice& device,
                                    CaptureSessionInterruptionReason reason) = 0;
};

// What a device can do; an empty list means the control does not exist.
struct CaptureDeviceCapabilities {
  std::vector<TorchMode> torchModes;
  std::vector<FocusMode> focusModes;
  bool focusPointOfInterestSupported = false;
  std::vector<ExposureMode> exposureModes;
  bool exposurePointOfInterestSupported = false;
  std::vector<WhiteBalanceMode> whiteBalanceModes;
  // The nearest distance the lens focuses at, in millimetres; -1 unknown.
  int minimumFocusDistance = -1;
};

// The settings a client changes under the configuration lock. Points of
// interest run from (0, 0) at the top left to (1, 1) at the bottom right of
// the unrotated picture.
struct CaptureDeviceSettings {
  CaptureDeviceFormat activeFormat;
  MediaTime activeVideoMinFrameDuration;
  MediaTime activeVideoMaxFrameDuration;
  TorchMode torchMode = TorchMode::off;
  FocusMode focusMode = FocusMode::locked;
  Point focusPointOfInterest{0.5, 0.5};
  ExposureMode exposureMode = ExposureMode::locked;
  Point exposurePointOfInterest{0.5, 0.5};
  WhiteBalanceMode whiteBalanceMode = WhiteBalanceMode::locked;
  double videoZoomFactor = 1.0;
};

class CaptureDevice : public std::enable_shared_from_this<CaptureDevice> {
 public:
  struct Description {
    std::string uniqueID;
    std::string localizedName;
    CaptureMediaType mediaType = CaptureMediaType::video;
    CaptureDeviceType deviceType = CaptureDeviceType::builtInWideAngleCamera;
    CaptureDevicePosition position = CaptureDevicePosition::unspecified;
    std::vector<CaptureDeviceFormat> formats;
    CaptureDeviceCapabilities capabilities;
    // The initial settings; the active format must be one of the formats.
    CaptureDeviceSettings settings;

    // A microphone with its one format: 16-bit linear PCM.
    static Description microphone(std::string uniqueID, std::string localizedName,
                                  AudioFormat format);
  };

  virtual ~CaptureDevice();
  CaptureDevice(const CaptureDevice&) = delete;
  CaptureDevice& operator=(const CaptureDevice&) = delete;

  const std::string& uniqueID() const { return description_.uniqueID; }
  const std::string& localizedName() const { return description_.localizedName; }
  CaptureMediaType mediaType() const { return description_.mediaType; }
  bool hasMediaType(CaptureMediaType type) const { return description_.mediaType == type; }
  CaptureDeviceType deviceType() const { return description_.deviceType; }
  CaptureDevicePosition position() const { return description_.position; }
  const std::vector<CaptureDeviceFormat>& formats() const { return description_.formats; }
  int minimumFocusDistance() const { return description_.capabilities.minimumFocusDistance; }
  // "<name> [<unique id>]", for messages.
  std::string description() const;

  // False once the device is gone (unplugged, or its driver failed).
  bool isConnected() const;

  // Throws a CaptureError (deviceLockRefused, deviceNotAvailable) when the
  // device cannot be configured now. Taking the lock again while holding it
  // succeeds; one unlock releases it.
  void lockForConfiguration();
  void unlockForConfiguration();
  bool isLockedForConfiguration() const;

  CaptureDeviceSettings settings() const;

  CaptureDeviceFormat activeFormat() const;
  // One of formats(); resets the frame durations to the format's fastest rate.
  void setActiveFormat(const CaptureDeviceFormat& format);
  MediaTime activeVideoMinFrameDuration() const;
  MediaTime activeVideoMaxFrameDuration() const;
  // Within a range of the active format; an invalid time restores the default.
  void setActiveVideoMinFrameDuration(MediaTime duration);
  void setActiveVideoMaxFrameDuration(MediaTime duration);

  bool hasTorch() const { return !description_.capabilities.torchModes.empty(); }
  bool isTorchModeSupported(TorchMode mode) const;
  TorchMode torchMode() const;
  void setTorchMode(TorchMode mode);

  bool isFocusModeSupported(FocusMode mode) const;
  FocusMode focusMode() const;
  void setFocusMode(FocusMode mode);
  bool isFocusPointOfInterestSupported() const;
  Point focusPointOfInterest() const;
  void setFocusPointOfInterest(Point point);

  bool isExposureModeSupported(ExposureMode mode) const;
  ExposureMode exposureMode() const;
  void setExposureMode(ExposureMode mode);
  bool isExposurePointOfInterestSupported() const;
  Point exposurePointOfInterest() const;
  void setExposurePointOfInterest(Point point);

  bool isWhiteBalanceModeSupported(WhiteBalanceMode mode) const;
  WhiteBalanceMode whiteBalanceMode() const;
  void setWhiteBalanceMode(WhiteBalanceMode mode);

  double videoZoomFactor() const;
  // From 1 to the active format's maximum.
  void setVideoZoomFactor(double factor);

 protected:
  explicit CaptureDevice(Description description);

  // Backend hooks. willLockForConfiguration may refuse the lock by throwing
  // a CaptureError. settingsDidChange runs after every change, serialised,
  // outside the device's state lock.
  virtual void willLockForConfiguration() {}
  virtual void settingsDidChange(const CaptureDeviceSettings& settings);
  // Making an input for the device; throws a CaptureError when none can be
  // made (no access to the device, for instance).
  virtual void prepareInput() {}
  // Streaming into the sink until stopStreaming. A device that cannot start
  // because another program holds it reports an interruption to the sink.
  virtual void startStreaming(std::shared_ptr<CaptureStreamSink> sink) = 0;
  virtual void stopStreaming() = 0;

  void setConnected(bool connected);

 private:
  friend class CaptureSession;
  friend class CaptureDeviceInput;

  template <class Change>
  void change(const char* what, Change&& body);
  template <class T>
  T read(T CaptureDeviceSettings::*field) const;
  template <class Mode>
  void setMode(const char* what, const std::vector<Mode>& supported, Mode mode,
               Mode CaptureDeviceSettings::*field);
  void setPoint(const char* what, bool supported, Point point, Point CaptureDeviceSettings::*field);
  // The session picks formats for its preset without the client's lock.
  void applySessionFormat(const CaptureDeviceFormat& format);

  const Description description_;
  mutable std::mutex mutex_;
  CaptureDeviceSettings settings_;
  bool locked_ = false;
  bool connected_ = true;
  // Keeps settingsDidChange calls in the order of the changes.
  std::mutex applyMutex_;
};

}  // namespace platform
