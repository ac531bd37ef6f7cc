/*
 * Simulates a camera and a microphone whose output is driven by the caller. Once startStreaming
 * has stored a sink, and until stopStreaming, the emit methods build numbered pictures or
 * stretches of tone and pass them to that sink on the calling thread. The sink and both counters
 * share streamMutex_, which is released before the sink is called. Refusals are scripted through
 * atomic flags, read when a lock, an input or a stream is asked for.
 */
#include "platform/media/synthetic_capture_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "platform/media/capture_error.h"

namespace platform {

namespace {

constexpr std::int64_t kAudioBufferSamples = 1024;

}  // namespace

CaptureDeviceFormat SyntheticCaptureDevice::videoFormat(int width, int height, FourCharCode subtype,
                                                        bool binned) {
  CaptureDeviceFormat format;
  format.mediaType = CaptureMediaType::video;
  format.mediaSubtype = subtype;
  format.dimensions = {width, height};
  format.isVideoBinned = binned;
  // These are frame durations, so the fastest rate comes first: 1/30 s is 30 frames per second,
  // 1/1 s is one.
  format.videoSupportedFrameRateRanges = {
      FrameRateRange::between(MediaTime::make(1, 30), MediaTime::make(1, 1))};
  format.supportedMaxPhotoDimensions = {{width, height}};
  format.videoZoomFactorUpscaleThreshold = 2.0;
  format.videoMaxZoomFactor = 8.0;
  return format;
}

std::vector<CaptureDeviceFormat> SyntheticCaptureDevice::standardFormats() {
  return {videoFormat(640, 480), videoFormat(1280, 720), videoFormat(1920, 1080),
          videoFormat(1920, 1440, fourCharCode("420f"))};
}

CaptureDeviceCapabilities SyntheticCaptureDevice::fullCapabilities() {
  CaptureDeviceCapabilities capabilities;
  capabilities.torchModes = {TorchMode::off, TorchMode::on};
  capabilities.focusModes = {FocusMode::locked, FocusMode::continuousAutoFocus};
  capabilities.focusPointOfInterestSupported = true;
  capabilities.exposureModes = {ExposureMode::locked, ExposureMode::continuousAutoExposure};
  capabilities.exposurePointOfInterestSupported = true;
  capabilities.whiteBalanceModes = {WhiteBalanceMode::locked,
                                    WhiteBalanceMode::continuousAutoWhiteBalance};
  capabilities.minimumFocusDistance = 100;
  return capabilities;
}

std::shared_ptr<SyntheticCaptureDevice> SyntheticCaptureDevice::camera() {
  return camera(CameraOptions());
}

std::shared_ptr<SyntheticCaptureDevice> SyntheticCaptureDevice::camera(CameraOptions options) {
  if (options.formats.empty() || options.activeFormatIndex >= options.formats.size()) {
    throw std::invalid_argument("SyntheticCaptureDevice: no active format");
  }
  Description description;
  description.uniqueID = std::move(options.uniqueID);
  description.localizedName = std::move(options.localizedName);
  description.mediaType = CaptureMediaType::video;
  description.deviceType = options.deviceType;
  description.position = options.position;
  description.capabilities = std::move(options.capabilities);
  auto& settings = description.settings;
  settings.activeFormat = options.formats[options.activeFormatIndex];
  // The first range sets the starting rate limits. A format without ranges leaves the durations at
  // their defaults; frameTime() copes with an invalid one.
  if (!settings.activeFormat.videoSupportedFrameRateRanges.empty()) {
    const auto& range = settings.activeFormat.videoSupportedFrameRateRanges.front();
    settings.activeVideoMinFrameDuration = range.minFrameDuration;
    settings.activeVideoMaxFrameDuration = range.maxFrameDuration;
  }
  // Start in the automatic modes where the device has them.
  const auto& capabilities = description.capabilities;
  // Searches description.capabilities, as options.capabilities has been moved from. A mode that is
  // missing leaves its setting at the default.
  const auto has = [](const auto& modes, auto mode) {
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
  };
  if (has(capabilities.focusModes, FocusMode::continuousAutoFocus)) {
    settings.focusMode = FocusMode::continuousAutoFocus;
  }
  if (has(capabilities.exposureModes, ExposureMode::continuousAutoExposure)) {
    settings.exposureMode = ExposureMode::continuousAutoExposure;
  }
  if (has(capabilities.whiteBalanceModes, WhiteBalanceMode::continuousAutoWhiteBalance)) {
    settings.whiteBalanceMode = WhiteBalanceMode::continuousAutoWhiteBalance;
  }
  description.formats = std::move(options.formats);
  return std::shared_ptr<SyntheticCaptureDevice>(
      new SyntheticCaptureDevice(std::move(description)));
}

std::shared_ptr<SyntheticCaptureDevice> SyntheticCaptureDevice::microphone(std::string uniqueID) {
  return std::shared_ptr<SyntheticCaptureDevice>(new SyntheticCaptureDevice(
      Description::microphone(std::move(uniqueID), "Synthetic Microphone", {audioSampleRate, 1})));
}

SyntheticCaptureDevice::SyntheticCaptureDevice(Description description)
    : CaptureDevice(std::move(description)) {}

// Undoes the packing in emitVideoFrames(): lowest byte first, alpha ignored. Bytes 44, 1, 0 give
// 44 + 256 = 300. Only 24 bits are kept, so frame 16777216 reads as 0. The picture needs at least
// one pixel.
std::uint32_t SyntheticCaptureDevice::frameNumber(const PixelBuffer& picture) {
  const std::uint8_t* pixel = picture.baseAddress();
  return static_cast<std::uint32_t>(pixel[0]) | (static_cast<std::uint32_t>(pixel[1]) << 8) |
         (static_cast<std::uint32_t>(pixel[2]) << 16);
}

// Computed from the index alone, so a test can predict a sample and successive buffers join
// without a jump. The peak of 16384 fits 16 bits; sample 25, about a quarter of a period in,
// reaches it.
std::int16_t SyntheticCaptureDevice::toneSample(std::int64_t index) {
  const double phase =
      2 * std::numbers::pi * toneFrequency * static_cast<double>(index) / audioSampleRate;
  return static_cast<std::int16_t>(std::lround(std::sin(phase) * 16384));
}

void SyntheticCaptureDevice::willLockForConfiguration() {
  // The counter is tested before it is lowered. After refuseLocksAfter(2) two calls lower it to 1
  // and 0 and are granted; the third finds 0 and sets refusesLock_, which holds until
  // setRefusesLock(false). At -1 the counter plays no part.
  if (locksBeforeRefusing_ == 0) refusesLock_ = true;
  if (locksBeforeRefusing_ > 0) --locksBeforeRefusing_;
  if (refusesLock_) {
    throw CaptureError::make(CaptureError::deviceLockRefused,
                             "The device refused the configuration lock: " + description());
  }
  // Reached only by granted locks, so refused ones are not counted.
  ++lockCount_;
}

void SyntheticCaptureDevice::prepareInput() {
  if (refusesInput_) {
    throw CaptureError::make(CaptureError::inputRefused,
                             "The device refused to give an input: " + description());
  }
}

void SyntheticCaptureDevice::startStreaming(std::shared_ptr<CaptureStreamSink> sink) {
  // A device in use reports back and does not store the sink, so this call starts no stream. The
  // media type picks the reason.
  if (inUse_) {
    sink->deviceWasInterrupted(
        *this, hasMediaType(CaptureMediaType::audio)
                   ? CaptureSessionInterruptionReason::audioDeviceInUseByAnotherClient
                   : CaptureSessionInterruptionReason::videoDeviceInUseByAnotherClient);
    return;
  }
  std::lock_guard lock(streamMutex_);
  sink_ = std::move(sink);
}

void SyntheticCaptureDevice::stopStreaming() {
  std::lock_guard lock(streamMutex_);
  sink_.reset();
}

bool SyntheticCaptureDevice::isStreaming() const {
  return streamingSink() != nullptr;
}

// Returns an owning copy, so the sink outlives the call made on it even if stopStreaming() runs
// meanwhile.
std::shared_ptr<CaptureStreamSink> SyntheticCaptureDevice::streamingSink() const {
  std::lock_guard lock(streamMutex_);
  return sink_;
}

// Only reports: sink_ stays set until stopStreaming() is called. Does nothing when not streaming.
void SyntheticCaptureDevice::interrupt(CaptureSessionInterruptionReason reason) {
  if (auto sink = streamingSink()) sink->deviceWasInterrupted(*this, reason);
}

MediaTime SyntheticCaptureDevice::frameTime(std::int64_t number) const {
  auto duration = activeVideoMinFrameDuration();
  if (!duration.isValid()) duration = MediaTime::make(1, 30);
  return MediaTime::make(number * duration.value, duration.timescale);
}

int SyntheticCaptureDevice::emitVideoFrames(int count) {
  const auto dimensions = activeFormat().dimensions;
  int sent = 0;
  for (; sent < count; ++sent) {
    // Asked again for each frame, since the sink may stop the stream while it handles the last
    // one; the count then ends early.
    const auto sink = streamingSink();
    if (!sink) break;
    std::int64_t number;
    {
      // The lock covers just the counter: stopStreaming() takes the same non-recursive mutex, so
      // holding it across deviceDidOutput() would deadlock a sink that stops the device. Stopping
      // leaves the counter alone, so numbers run on after a restart.
      std::lock_guard lock(streamMutex_);
      number = nextFrame_++;
    }
    auto picture = std::make_shared<PixelBuffer>(dimensions.width, dimensions.height);
    // The number's low three bytes go into blue, green and red, and alpha is opaque: 300 is 0x12c,
    // stored as 2c 01 00 ff.
    const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(number & 0xff),
                                   static_cast<std::uint8_t>((number >> 8) & 0xff),
                                   static_cast<std::uint8_t>((number >> 16) & 0xff), 0xff};
    std::uint8_t* first = picture->row(0);
    for (int x = 0; x < dimensions.width; ++x) std::memcpy(first + x * 4, pixel, 4);
    for (int y = 1; y < dimensions.height; ++y) {
      std::memcpy(picture->row(y), first, static_cast<std::size_t>(dimensions.width) * 4);
    }
    sink->deviceDidOutput(*this, SampleBuffer::video(std::move(picture), frameTime(number),
                                                     activeVideoMinFrameDuration()));
  }
  return sent;
}

bool SyntheticCaptureDevice::emitVideoFrameWithoutImage() {
  const auto sink = streamingSink();
  if (!sink) return false;
  std::int64_t number;
  {
    std::lock_guard lock(streamMutex_);
    // Uses up a number like a normal frame, so the next picture shows a gap of one.
    number = nextFrame_++;
  }
  sink->deviceDidOutput(
      *this, SampleBuffer::video(nullptr, frameTime(number), activeVideoMinFrameDuration()));
  return true;
}

std::int64_t SyntheticCaptureDevice::emitAudioSamples(std::int64_t count) {
  std::int64_t sent = 0;
  while (sent < count) {
    const auto sink = streamingSink();
    if (!sink) break;
    // The last buffer may be shorter: 2500 samples go out as 1024, 1024 and 452.
    const auto length = std::min(kAudioBufferSamples, count - sent);
    std::int64_t first;
    {
      std::lock_guard lock(streamMutex_);
      // Claims the whole stretch at once; its first index gives both the tone's phase and the time
      // stamp, first/44100 s.
      first = nextSample_;
      nextSample_ += length;
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(length));
    for (std::int64_t i = 0; i < length; ++i) samples[i] = toneSample(first + i);
    sink->deviceDidOutput(*this, SampleBuffer::audio({audioSampleRate, 1}, std::move(samples),
                                                     MediaTime::make(first, audioSampleRate)));
    sent += length;
  }
  return sent;
}

std::shared_ptr<SyntheticCaptureSession> SyntheticCaptureSession::make() {
  return std::shared_ptr<SyntheticCaptureSession>(new SyntheticCaptureSession());
}

void SyntheticCaptureSession::refusePreset(SessionPreset preset) {
  std::lock_guard lock(mutex_);
  refusedPresets_.insert(preset);
}

bool SyntheticCaptureSession::canSetSessionPreset(SessionPreset preset) const {
  {
    // Scoped so that mutex_ is free again before the base class runs.
    std::lock_guard lock(mutex_);
    if (refusedPresets_.count(preset)) return false;
  }
  return CaptureSession::canSetSessionPreset(preset);
}

// The flag can only add a refusal; when it is off the base class decides.
bool SyntheticCaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const {
  return !refusesInputs_ && CaptureSession::canAddInput(input);
}

}  // namespace platform
