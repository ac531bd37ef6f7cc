#pragma once
// The part of a capture device the camera session uses, behind an interface
// so that tests can put a double in its place. PlatformCaptureDevice is the
// real device's side of it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/capture_device.h"
#include "platform/media/capture_device_format.h"
#include "platform/media/geometry.h"
#include "platform/media/media_time.h"

namespace core {

class DeviceCapturable {
 public:
  virtual ~DeviceCapturable() = default;

  virtual std::string uniqueID() const = 0;
  virtual platform::CaptureDeviceFormat activeFormat() const = 0;
  virtual void setActiveFormat(const platform::CaptureDeviceFormat& format) = 0;
  virtual platform::MediaTime activeVideoMinFrameDuration() const = 0;
  virtual void setActiveVideoMinFrameDuration(platform::MediaTime duration) = 0;
  virtual platform::MediaTime activeVideoMaxFrameDuration() const = 0;
  virtual void setActiveVideoMaxFrameDuration(platform::MediaTime duration) = 0;
  virtual platform::TorchMode torchMode() const = 0;
  virtual void setTorchMode(platform::TorchMode mode) = 0;
  virtual platform::FocusMode focusMode() const = 0;
  virtual void setFocusMode(platform::FocusMode mode) = 0;
  virtual bool isFocusPointOfInterestSupported() const = 0;
  virtual platform::Point focusPointOfInterest() const = 0;
  virtual void setFocusPointOfInterest(platform::Point point) = 0;
  virtual platform::ExposureMode exposureMode() const = 0;
  virtual void setExposureMode(platform::ExposureMode mode) = 0;
  virtual bool isExposurePointOfInterestSupported() const = 0;
  virtual platform::Point exposurePointOfInterest() const = 0;
  virtual void setExposurePointOfInterest(platform::Point point) = 0;
  virtual platform::WhiteBalanceMode whiteBalanceMode() const = 0;
  virtual void setWhiteBalanceMode(platform::WhiteBalanceMode mode) = 0;
  // Throws when the device cannot be configured now.
  virtual void lockForConfiguration() = 0;
  virtual void unlockForConfiguration() = 0;
  virtual bool isTorchModeSupported(platform::TorchMode mode) const = 0;
  virtual bool isFocusModeSupported(platform::FocusMode mode) const = 0;
  virtual bool isExposureModeSupported(platform::ExposureMode mode) const = 0;
  virtual bool isWhiteBalanceModeSupported(platform::WhiteBalanceMode mode) const = 0;
  // The device's format for the 1920x1440 resolution, if it has one.
  virtual std::optional<platform::CaptureDeviceFormat> hd1920x1440Format() const = 0;

  // How messages name the device.
  virtual std::string description() const = 0;
};

// "nil" for no device.
std::string describe(const std::shared_ptr<DeviceCapturable>& device);

// A real capture device; every member forwards to the device's own.
class PlatformCaptureDevice final : public DeviceCapturable {
 public:
  explicit PlatformCaptureDevice(std::shared_ptr<platform::CaptureDevice> device);

  const std::shared_ptr<platform::CaptureDevice>& device() const { return device_; }

  std::string uniqueID() const override { return device_->uniqueID(); }
  platform::CaptureDeviceFormat activeFormat() const override { return device_->activeFormat(); }
  void setActiveFormat(const platform::CaptureDeviceFormat& format) override {
    device_->setActiveFormat(format);
  }
  platform::MediaTime activeVideoMinFrameDuration() const override {
    return device_->activeVideoMinFrameDuration();
  }
  void setActiveVideoMinFrameDuration(platform::MediaTime duration) override {
    device_->setActiveVideoMinFrameDuration(duration);
  }
  platform::MediaTime activeVideoMaxFrameDuration() const override {
    return device_->activeVideoMaxFrameDuration();
  }
  void setActiveVideoMaxFrameDuration(platform::MediaTime duration) override {
    device_->setActiveVideoMaxFrameDuration(duration);
  }
  platform::TorchMode torchMode() const override { return device_->torchMode(); }
  void setTorchMode(platform::TorchMode mode) override { device_->setTorchMode(mode); }
  platform::FocusMode focusMode() const override { return device_->focusMode(); }
  void setFocusMode(platform::FocusMode mode) override { device_->setFocusMode(mode); }
  bool isFocusPointOfInterestSupported() const override {
    return device_->isFocusPointOfInterestSupported();
  }
  platform::Point focusPointOfInterest() const override { return device_->focusPointOfInterest(); }
  void setFocusPointOfInterest(platform::Point point) override {
    device_->setFocusPointOfInterest(point);
  }
  platform::ExposureMode exposureMode() const override { return device_->exposureMode(); }
  void setExposureMode(platform::ExposureMode mode) override { device_->setExposureMode(mode); }
  bool isExposurePointOfInterestSupported() const override {
    return device_->isExposurePointOfInterestSupported();
  }
  platform::Point exposurePointOfInterest() const override {
    return device_->exposurePointOfInterest();
  }
  void setExposurePointOfInterest(platform::Point point) override {
    device_->setExposurePointOfInterest(point);
  }
  platform::WhiteBalanceMode whiteBalanceMode() const override {
    return device_->whiteBalanceMode();
  }
  void setWhiteBalanceMode(platform::WhiteBalanceMode mode) override {
    device_->setWhiteBalanceMode(mode);
  }
  void lockForConfiguration() override { device_->lockForConfiguration(); }
  void unlockForConfiguration() override { device_->unlockForConfiguration(); }
  bool isTorchModeSupported(platform::TorchMode mode) const override {
    return device_->isTorchModeSupported(mode);
  }
  bool isFocusModeSupported(platform::FocusMode mode) const override {
    return device_->isFocusModeSupported(mode);
  }
  bool isExposureModeSupported(platform::ExposureMode mode) const override {
    return device_->isExposureModeSupported(mode);
  }
  bool isWhiteBalanceModeSupported(platform::WhiteBalanceMode mode) const override {
    return device_->isWhiteBalanceModeSupported(mode);
  }
  std::optional<platform::CaptureDeviceFormat> hd1920x1440Format() const override;
  std::string description() const override { return device_->description(); }

 private:
  std::shared_ptr<platform::CaptureDevice> device_;
};

// The first of the formats of exactly 1920x1440 in full-range 4:2:0
// ('420f'), preferring those that are not binned.
std::optional<platform::CaptureDeviceFormat> hd1920x1440Format(
    const std::vector<platform::CaptureDeviceFormat>& formats);

// Sets the device's zoom, clamped to at least 1 and at most the active
// format's upscale threshold; rethrows a refused lock or factor and changes
// nothing. The device is unlocked on every path.
void setVideoZoomFactor(platform::CaptureDevice& device, float factor);

// Whether a wide-angle or telephoto camera can be found at any position.
bool hasAccessibleCamera();

}  // namespace core
