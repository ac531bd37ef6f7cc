/*
 * Holds the state of one capture device and checks each edit before the backend hears of it. A
 * public setter tests the value against the device's capabilities or active format, and change
 * then requires the configuration flag, edits the settings under mutex_ and passes a snapshot to
 * settingsDidChange. The session's own format choice takes the same path without the flag. The
 * settings, the flag and the connected state are guarded by mutex_, while the description is const
 * and read without locking. Where both mutexes are needed, applyMutex_ is taken first.
 */
#include "platform/media/capture_device.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/media/capture_error.h"

namespace platform {

namespace {

template <class Mode>
bool contains(const std::vector<Mode>& modes, Mode mode) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// Both edges count as inside, so (0, 1) passes; a NaN coordinate fails the comparisons and is
// refused.
bool isUnitPoint(Point point) {
  return point.x >= 0 && point.x <= 1 && point.y >= 0 && point.y <= 1;
}

// Looks at the first range only. A format without ranges yields an invalid time, which the
// duration setters store without a range check.
MediaTime defaultMinFrameDuration(const CaptureDeviceFormat& format) {
  if (format.videoSupportedFrameRateRanges.empty()) return MediaTime::invalid();
  return format.videoSupportedFrameRateRanges.front().minFrameDuration;
}

MediaTime defaultMaxFrameDuration(const CaptureDeviceFormat& format) {
  if (format.videoSupportedFrameRateRanges.empty()) return MediaTime::invalid();
  return format.videoSupportedFrameRateRanges.front().maxFrameDuration;
}

// One range must hold the duration, ends included. With ranges of 1/60 to 1/60 and 1/30 to 1/15
// second, 1/20 passes, but 1/40 falls in the gap between them and fails. Without ranges nothing
// passes.
bool isSupportedDuration(const CaptureDeviceFormat& format, MediaTime duration) {
  return std::any_of(format.videoSupportedFrameRateRanges.begin(),
                     format.videoSupportedFrameRateRanges.end(), [&](const FrameRateRange& range) {
                       return range.minFrameDuration <= duration &&
                              duration <= range.maxFrameDuration;
                     });
}

}  // namespace

CaptureDevice::Description CaptureDevice::Description::microphone(std::string uniqueID,
                                                                  std::string localizedName,
                                                                  AudioFormat format) {
  Description description;
  description.uniqueID = std::move(uniqueID);
  description.localizedName = std::move(localizedName);
  description.mediaType = CaptureMediaType::audio;
  description.deviceType = CaptureDeviceType::microphone;
  CaptureDeviceFormat pcm;
  pcm.mediaType = CaptureMediaType::audio;
  pcm.mediaSubtype = fourCharCode("lpcm");
  pcm.audioFormat = format;
  // The same format goes into the list and the settings, which the constructor's membership check
  // relies on.
  description.formats = {pcm};
  description.settings.activeFormat = pcm;
  return description;
}

// settings_ copies from the description_ member, not from the parameter, which has been moved from
// by then. This depends on description_ being declared before settings_.
CaptureDevice::CaptureDevice(Description description)
    : description_(std::move(description)), settings_(description_.settings) {
  // A device that lists no formats skips the check, so its active format is taken as given.
  if (!description_.formats.empty() &&
      !contains(description_.formats, description_.settings.activeFormat)) {
    throw std::invalid_argument("CaptureDevice: the active format is none of the formats");
  }
}

CaptureDevice::~CaptureDevice() = default;

std::string CaptureDevice::description() const {
  return description_.localizedName + " [" + description_.uniqueID + "]";
}

bool CaptureDevice::isConnected() const {
  std::lock_guard lock(mutex_);
  return connected_;
}

void CaptureDevice::setConnected(bool connected) {
  std::lock_guard lock(mutex_);
  connected_ = connected;
}

// The connection check and the backend's hook run before mutex_ is taken, because isConnected
// locks that non-recursive mutex itself and the hook may read the device's state. If either
// throws, locked_ keeps its former value.
void CaptureDevice::lockForConfiguration() {
  if (!isConnected()) {
    throw CaptureError::make(CaptureError::deviceNotAvailable,
                             "The device is not available: " + description());
  }
  willLockForConfiguration();
  std::lock_guard lock(mutex_);
  // A plain flag, neither a count nor tied to a thread.
  locked_ = true;
}

void CaptureDevice::unlockForConfiguration() {
  std::lock_guard lock(mutex_);
  locked_ = false;
}

bool CaptureDevice::isLockedForConfiguration() const {
  std::lock_guard lock(mutex_);
  return locked_;
}

// Copies all the settings under one lock, so the fields belong together; separate getter calls
// could straddle a change.
CaptureDeviceSettings CaptureDevice::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void CaptureDevice::settingsDidChange(const CaptureDeviceSettings&) {}

// applyMutex_ stays held over both the edit and the hook, so two threads' changes reach the
// backend in the order they were made. mutex_ is released before the hook, which can therefore
// call the getters, but a hook that called a setter would deadlock on applyMutex_.
template <class Change>
void CaptureDevice::change(const char* what, Change&& body) {
  std::lock_guard order(applyMutex_);
  CaptureDeviceSettings snapshot;
  {
    std::lock_guard lock(mutex_);
    if (!locked_) {
      throw std::logic_error(std::string(what) + " without lockForConfiguration on " +
                             description());
    }
    // Runs with mutex_ held, so a body must use the settings it is given, not a getter such as
    // activeFormat(), which would lock again. It must also validate before it writes, since
    // nothing is rolled back if it throws.
    body(settings_);
    snapshot = settings_;
  }
  settingsDidChange(snapshot);
}

void CaptureDevice::applySessionFormat(const CaptureDeviceFormat& format) {
  std::lock_guard order(applyMutex_);
  CaptureDeviceSettings snapshot;
  {
    std::lock_guard lock(mutex_);
    // Choosing the format already active changes nothing, so frame durations the client has set
    // survive and the backend is not called.
    if (settings_.activeFormat == format) return;
    settings_.activeFormat = format;
    settings_.activeVideoMinFrameDuration = defaultMinFrameDuration(format);
    settings_.activeVideoMaxFrameDuration = defaultMaxFrameDuration(format);
    snapshot = settings_;
  }
  settingsDidChange(snapshot);
}

// The member pointer selects the field, and the value is copied out while the lock is held.
template <class T>
T CaptureDevice::read(T CaptureDeviceSettings::*field) const {
  std::lock_guard lock(mutex_);
  return settings_.*field;
}

template <class Mode>
void CaptureDevice::setMode(const char* what, const std::vector<Mode>& supported, Mode mode,
                            Mode CaptureDeviceSettings::*field) {
  // Support is tested before the configuration flag, so an unsupported mode gives invalid_argument
  // even when the device is not locked.
  if (!contains(supported, mode))
    throw std::invalid_argument(std::string(what) + ": unsupported mode");
  change(what, [&](CaptureDeviceSettings& settings) { settings.*field = mode; });
}

void CaptureDevice::setPoint(const char* what, bool supported, Point point,
                             Point CaptureDeviceSettings::*field) {
  if (!supported || !isUnitPoint(point)) {
    throw std::invalid_argument(std::string(what) + ": unsupported point");
  }
  change(what, [&](CaptureDeviceSettings& settings) { settings.*field = point; });
}

CaptureDeviceFormat CaptureDevice::activeFormat() const {
  return read(&CaptureDeviceSettings::activeFormat);
}

void CaptureDevice::setActiveFormat(const CaptureDeviceFormat& format) {
  if (!contains(description_.formats, format)) {
    throw std::invalid_argument("setActiveFormat: not a format of " + description());
  }
  change("setActiveFormat", [&](CaptureDeviceSettings& settings) {
    // The durations move with the format in one edit, so the backend does not see the new format
    // with limits taken from the old one.
    settings.activeFormat = format;
    settings.activeVideoMinFrameDuration = defaultMinFrameDuration(format);
    settings.activeVideoMaxFrameDuration = defaultMaxFrameDuration(format);
  });
}

MediaTime CaptureDevice::activeVideoMinFrameDuration() const {
  return read(&CaptureDeviceSettings::activeVideoMinFrameDuration);
}

MediaTime CaptureDevice::activeVideoMaxFrameDuration() const {
  return read(&CaptureDeviceSettings::activeVideoMaxFrameDuration);
}

void CaptureDevice::setActiveVideoMinFrameDuration(MediaTime duration) {
  change("setActiveVideoMinFrameDuration", [&](CaptureDeviceSettings& settings) {
    // The default is resolved inside the edit, against the format active at that moment. For a
    // first range of 1/60 to 1/30 second, an invalid time becomes 1/60.
    if (!duration.isValid()) duration = defaultMinFrameDuration(settings.activeFormat);
    if (duration.isValid() && !isSupportedDuration(settings.activeFormat, duration)) {
      throw std::invalid_argument("setActiveVideoMinFrameDuration: unsupported frame duration");
    }
    settings.activeVideoMinFrameDuration = duration;
  });
}

void CaptureDevice::setActiveVideoMaxFrameDuration(MediaTime duration) {
  change("setActiveVideoMaxFrameDuration", [&](CaptureDeviceSettings& settings) {
    // Here the default is the long end of the first range: for 1/60 to 1/30 second, an invalid
    // time becomes 1/30.
    if (!duration.isValid()) duration = defaultMaxFrameDuration(settings.activeFormat);
    if (duration.isValid() && !isSupportedDuration(settings.activeFormat, duration)) {
      throw std::invalid_argument("setActiveVideoMaxFrameDuration: unsupported frame duration");
    }
    settings.activeVideoMaxFrameDuration = duration;
  });
}

// An empty list makes this false for each mode, and setTorchMode then refuses them all, as it
// tests the same list.
bool CaptureDevice::isTorchModeSupported(TorchMode mode) const {
  return contains(description_.capabilities.torchModes, mode);
}

TorchMode CaptureDevice::torchMode() const {
  return read(&CaptureDeviceSettings::torchMode);
}

void CaptureDevice::setTorchMode(TorchMode mode) {
  setMode("setTorchMode", description_.capabilities.torchModes, mode,
          &CaptureDeviceSettings::torchMode);
}

bool CaptureDevice::isFocusModeSupported(FocusMode mode) const {
  return contains(description_.capabilities.focusModes, mode);
}

FocusMode CaptureDevice::focusMode() const {
  return read(&CaptureDeviceSettings::focusMode);
}

void CaptureDevice::setFocusMode(FocusMode mode) {
  setMode("setFocusMode", description_.capabilities.focusModes, mode,
          &CaptureDeviceSettings::focusMode);
}

bool CaptureDevice::isFocusPointOfInterestSupported() const {
  return description_.capabilities.focusPointOfInterestSupported;
}

Point CaptureDevice::focusPointOfInterest() const {
  return read(&CaptureDeviceSettings::focusPointOfInterest);
}

void CaptureDevice::setFocusPointOfInterest(Point point) {
  // A device without this control refuses even a point inside the unit square.
  setPoint("setFocusPointOfInterest", isFocusPointOfInterestSupported(), point,
           &CaptureDeviceSettings::focusPointOfInterest);
}

bool CaptureDevice::isExposureModeSupported(ExposureMode mode) const {
  return contains(description_.capabilities.exposureModes, mode);
}

ExposureMode CaptureDevice::exposureMode() const {
  return read(&CaptureDeviceSettings::exposureMode);
}

void CaptureDevice::setExposureMode(ExposureMode mode) {
  setMode("setExposureMode", description_.capabilities.exposureModes, mode,
          &CaptureDeviceSettings::exposureMode);
}

bool CaptureDevice::isExposurePointOfInterestSupported() const {
  return description_.capabilities.exposurePointOfInterestSupported;
}

Point CaptureDevice::exposurePointOfInterest() const {
  return read(&CaptureDeviceSettings::exposurePointOfInterest);
}

void CaptureDevice::setExposurePointOfInterest(Point point) {
  setPoint("setExposurePointOfInterest", isExposurePointOfInterestSupported(), point,
           &CaptureDeviceSettings::exposurePointOfInterest);
}

bool CaptureDevice::isWhiteBalanceModeSupported(WhiteBalanceMode mode) const {
  return contains(description_.capabilities.whiteBalanceModes, mode);
}

WhiteBalanceMode CaptureDevice::whiteBalanceMode() const {
  return read(&CaptureDeviceSettings::whiteBalanceMode);
}

void CaptureDevice::setWhiteBalanceMode(WhiteBalanceMode mode) {
  setMode("setWhiteBalanceMode", description_.capabilities.whiteBalanceModes, mode,
          &CaptureDeviceSettings::whiteBalanceMode);
}

double CaptureDevice::videoZoomFactor() const {
  return read(&CaptureDeviceSettings::videoZoomFactor);
}

void CaptureDevice::setVideoZoomFactor(double factor) {
  change("setVideoZoomFactor", [&](CaptureDeviceSettings& settings) {
    // Written as a negated range test so that NaN is refused too. With a maximum of 4, factors 1
    // and 4 pass and 0.5 throws. The limit is read inside the edit, so it belongs to the current
    // format.
    if (!(factor >= 1.0 && factor <= settings.activeFormat.videoMaxZoomFactor)) {
      throw std::invalid_argument("setVideoZoomFactor: out of range");
    }
    settings.videoZoomFactor = factor;
  });
}

}  // namespace platform
