/*
 * Drives a Linux camera through V4L2 and delivers its frames as BGRA sample buffers. Opening reads
 * the formats and controls and closes the node again; streaming reopens it by path, maps driver
 * buffers and starts a thread that waits for frames, converts them and calls the sink. Settings
 * changed during a stream are written to the live descriptor, or restart the stream if the format
 * or shortest frame duration differs. Stopping joins the thread before it unmaps the buffers,
 * because the thread reads from them.
 */
#include "platform/media/v4l2_camera.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "platform/media/capture_error.h"
#include "platform/media/v4l2_conversion.h"

namespace platform {

namespace {

// A signal can interrupt the call before it has done its work, so EINTR is retried. Other failures
// return -1 with errno intact for the caller.
int xioctl(int fd, unsigned long request, void* argument) {
  int result;
  do {
    result = v4l2_ioctl(fd, request, argument);
  } while (result == -1 && errno == EINTR);
  return result;
}

// libv4l2 without its own format conversions: we convert ourselves.
int openNode(const std::string& path) {
  // Non-blocking, so that taking a frame when none is ready fails with EAGAIN instead of hanging
  // the capture thread.
  const int raw = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (raw < 0) return -1;
  const int fd = v4l2_fd_open(raw, V4L2_DISABLE_CONVERSION);
  // If libv4l2 does not take the descriptor over, it is still ours to close. On success the result
  // must be closed with v4l2_close.
  if (fd < 0) ::close(raw);
  return fd;
}

// V4L2 writes codes least significant byte first.
FourCharCode fromV4L2(std::uint32_t code) {
  // Reverses the four bytes: V4L2's YUYV code is 0x56595559 and becomes 0x59555956, which reads
  // 'YUYV' from the top byte down.
  return ((code & 0xff) << 24) | ((code >> 8 & 0xff) << 16) | ((code >> 16 & 0xff) << 8) |
         (code >> 24 & 0xff);
}

std::uint32_t toV4L2(FourCharCode code) {
  // Reversing the bytes twice restores them, so one function serves both directions.
  return fromV4L2(code);
}

bool converted(std::uint32_t pixelFormat) {
  // These are the two formats the capture thread can convert. It treats whatever is not YUYV as
  // Motion JPEG, so a format added here needs a branch there too.
  return pixelFormat == V4L2_PIX_FMT_YUYV || pixelFormat == V4L2_PIX_FMT_MJPEG;
}

MediaTime interval(const v4l2_fract& fraction) {
  // V4L2 gives the time per frame in seconds, so 1/30 means 30 frames a second.
  return MediaTime::make(fraction.numerator, static_cast<std::int32_t>(fraction.denominator));
}

std::optional<FrameRateRange> frameRates(int fd, std::uint32_t pixelFormat, int width, int height) {
  v4l2_frmivalenum entry{};
  entry.pixel_format = pixelFormat;
  entry.width = static_cast<std::uint32_t>(width);
  entry.height = static_cast<std::uint32_t>(height);
  std::optional<MediaTime> shortest;
  std::optional<MediaTime> longest;
  // The driver refuses the first index past its list, which ends the loop. Discrete intervals of
  // 1/30, 1/15 and 1/10 leave 1/30 as the shortest and 1/10 as the longest.
  for (entry.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMEINTERVALS, &entry) == 0; ++entry.index) {
    if (entry.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
      const auto each = interval(entry.discrete);
      if (!each.isValid() || each.value <= 0) continue;
      if (!shortest || each < *shortest) shortest = each;
      if (!longest || each > *longest) longest = each;
    } else {
      // A stepwise or continuous answer covers the whole range in one entry, so there is nothing
      // further to enumerate.
      shortest = interval(entry.stepwise.min);
      longest = interval(entry.stepwise.max);
      break;
    }
  }
  if (!shortest || !longest || !shortest->isValid() || !longest->isValid()) return std::nullopt;
  return FrameRateRange::between(*shortest, *longest);
}

std::vector<CaptureDeviceFormat> readFormats(int fd) {
  std::vector<CaptureDeviceFormat> formats;
  v4l2_fmtdesc description{};
  description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  for (description.index = 0; xioctl(fd, VIDIOC_ENUM_FMT, &description) == 0; ++description.index) {
    // Emulated formats are produced by libv4l2 rather than by the camera, and its conversions are
    // switched off in openNode.
    if (!converted(description.pixelformat) || (description.flags & V4L2_FMT_FLAG_EMULATED)) {
      continue;
    }
    std::vector<VideoDimensions> sizes;
    v4l2_frmsizeenum size{};
    size.pixel_format = description.pixelformat;
    for (size.index = 0; xioctl(fd, VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
      if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
        sizes.push_back({static_cast<std::int32_t>(size.discrete.width),
                         static_cast<std::int32_t>(size.discrete.height)});
      } else {
        // A continuous range: its two ends.
        sizes.push_back({static_cast<std::int32_t>(size.stepwise.max_width),
                         static_cast<std::int32_t>(size.stepwise.max_height)});
        sizes.push_back({static_cast<std::int32_t>(size.stepwise.min_width),
                         static_cast<std::int32_t>(size.stepwise.min_height)});
        break;
      }
    }
    for (const auto& dimensions : sizes) {
      CaptureDeviceFormat format;
      format.mediaType = CaptureMediaType::video;
      format.mediaSubtype = fromV4L2(description.pixelformat);
      format.dimensions = dimensions;
      // A size whose frame rates cannot be read is still listed, with no range. There is at most
      // one range per format.
      if (auto range =
              frameRates(fd, description.pixelformat, dimensions.width, dimensions.height)) {
        format.videoSupportedFrameRateRanges.push_back(*range);
      }
      format.supportedMaxPhotoDimensions = {dimensions};
      formats.push_back(format);
    }
  }
  return formats;
}

// The default value stands for a control the camera lacks, so callers test present before using
// the limits.
struct Control {
  bool present = false;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
};

Control queryControl(int fd, std::uint32_t id) {
  v4l2_queryctrl query{};
  query.id = id;
  // A driver may list a control yet mark it disabled; that counts as absent.
  if (xioctl(fd, VIDIOC_QUERYCTRL, &query) != 0 || (query.flags & V4L2_CTRL_FLAG_DISABLED)) {
    return {};
  }
  return {true, query.minimum, query.maximum};
}

bool hasMenuItem(int fd, std::uint32_t id, std::uint32_t item) {
  v4l2_querymenu menu{};
  menu.id = id;
  menu.index = item;
  // A menu's range can have gaps, so each item has to be asked for by itself.
  return xioctl(fd, VIDIOC_QUERYMENU, &menu) == 0;
}

std::optional<std::int32_t> readControl(int fd, std::uint32_t id) {
  v4l2_control control{};
  control.id = id;
  if (xioctl(fd, VIDIOC_G_CTRL, &control) != 0) return std::nullopt;
  return control.value;
}

void writeControl(int fd, std::uint32_t id, std::int32_t value) {
  v4l2_control control{};
  control.id = id;
  control.value = value;
  xioctl(fd, VIDIOC_S_CTRL, &control);  // a refused value leaves the camera as it was
}

}  // namespace

// The fields above the mutex record what open found and are only read afterwards. Those below it
// describe the running stream and are handed over under the mutex when a stream starts or stops.
struct V4L2Camera::Impl {
  std::string path;
  bool focusAuto = false;
  bool exposureManual = false;
  // The menu item that lets the camera expose by itself.
  std::optional<std::int32_t> exposureAutomatic;
  bool whiteBalanceAuto = false;
  Control zoom;

  std::mutex mutex;
  // -1 while nothing streams; settingsDidChange uses this to tell whether there is a live stream.
  int fd = -1;
  std::vector<std::pair<void*, std::size_t>> buffers;
  std::jthread thread;
  std::shared_ptr<CaptureStreamSink> sink;
  // The settings the stream was last given, kept to judge whether new ones need a restart.
  CaptureDeviceSettings streaming;
  std::size_t bytesPerLine = 0;

  // Takes the descriptor as an argument because it serves both the streaming one and one opened
  // just for a change.
  void applyControls(int target, const CaptureDeviceSettings& settings) const {
    if (focusAuto) {
      writeControl(target, V4L2_CID_FOCUS_AUTO,
                   settings.focusMode == FocusMode::continuousAutoFocus ? 1 : 0);
    }
    // Needs both menu items: with only one of them there is no mode to switch to, and the camera
    // is left as it is.
    if (exposureAutomatic && exposureManual) {
      writeControl(target, V4L2_CID_EXPOSURE_AUTO,
                   settings.exposureMode == ExposureMode::continuousAutoExposure
                       ? *exposureAutomatic
                       : V4L2_EXPOSURE_MANUAL);
    }
    if (whiteBalanceAuto) {
      writeControl(target, V4L2_CID_AUTO_WHITE_BALANCE,
                   settings.whiteBalanceMode == WhiteBalanceMode::continuousAutoWhiteBalance);
    }
    // The zoom control's minimum stands for factor 1, so with a minimum of 100 a factor of 1.5
    // writes 150. Fractions are cut off.
    if (zoom.present && zoom.minimum > 0) {
      writeControl(target, V4L2_CID_ZOOM_ABSOLUTE,
                   static_cast<std::int32_t>(zoom.minimum * settings.videoZoomFactor));
    }
  }
};

std::shared_ptr<V4L2Camera> V4L2Camera::open(const std::string& path) {
  const int fd = openNode(path);
  if (fd < 0) return nullptr;
  v4l2_capability capability{};
  const bool isCamera = xioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
  // One camera can offer several nodes. device_caps describes this node alone, while capabilities
  // covers the whole device, so the narrower one is used when the driver supplies it.
  const auto caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps
                                                                     : capability.capabilities;
  if (!isCamera || !(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) {
    v4l2_close(fd);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  Description description;
  description.formats = readFormats(fd);
  // A camera with no format we can convert is treated as no camera. It also means that front()
  // below has something to return.
  if (description.formats.empty()) {
    v4l2_close(fd);
    return nullptr;
  }
  description.uniqueID = path;
  description.localizedName = reinterpret_cast<const char*>(capability.card);
  description.mediaType = CaptureMediaType::video;
  // A single ordinary lens; Linux does not say where a camera faces.
  description.deviceType = CaptureDeviceType::builtInWideAngleCamera;
  description.position = CaptureDevicePosition::unspecified;

  auto& capabilities = description.capabilities;
  auto& settings = description.settings;
  impl->focusAuto = queryControl(fd, V4L2_CID_FOCUS_AUTO).present;
  if (impl->focusAuto) {
    capabilities.focusModes = {FocusMode::locked, FocusMode::continuousAutoFocus};
    // A control that exists but cannot be read is taken as automatic.
    settings.focusMode = readControl(fd, V4L2_CID_FOCUS_AUTO).value_or(1)
                             ? FocusMode::continuousAutoFocus
                             : FocusMode::locked;
  }
  if (queryControl(fd, V4L2_CID_EXPOSURE_AUTO).present) {
    impl->exposureManual = hasMenuItem(fd, V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL);
    // Aperture priority is preferred, with full automatic as the fallback; the item found is what
    // applyControls writes later.
    if (hasMenuItem(fd, V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_APERTURE_PRIORITY)) {
      impl->exposureAutomatic = V4L2_EXPOSURE_APERTURE_PRIORITY;
    } else if (hasMenuItem(fd, V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_AUTO)) {
      impl->exposureAutomatic = V4L2_EXPOSURE_AUTO;
    }
    if (impl->exposureManual) capabilities.exposureModes.push_back(ExposureMode::locked);
    if (impl->exposureAutomatic) {
      capabilities.exposureModes.push_back(ExposureMode::continuousAutoExposure);
    }
    // Anything other than manual counts as automatic. Unlike focus and white balance, an
    // unreadable value counts as locked.
    settings.exposureMode =
        readControl(fd, V4L2_CID_EXPOSURE_AUTO).value_or(V4L2_EXPOSURE_MANUAL) ==
                V4L2_EXPOSURE_MANUAL
            ? ExposureMode::locked
            : ExposureMode::continuousAutoExposure;
  }
  impl->whiteBalanceAuto = queryControl(fd, V4L2_CID_AUTO_WHITE_BALANCE).present;
  if (impl->whiteBalanceAuto) {
    capabilities.whiteBalanceModes = {WhiteBalanceMode::locked,
                                      WhiteBalanceMode::continuousAutoWhiteBalance};
    settings.whiteBalanceMode = readControl(fd, V4L2_CID_AUTO_WHITE_BALANCE).value_or(1)
                                    ? WhiteBalanceMode::continuousAutoWhiteBalance
                                    : WhiteBalanceMode::locked;
  }
  impl->zoom = queryControl(fd, V4L2_CID_ZOOM_ABSOLUTE);

  // The active format: what the driver is set to, when we list it.
  settings.activeFormat = description.formats.front();
  v4l2_format current{};
  current.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (xioctl(fd, VIDIOC_G_FMT, &current) == 0) {
    // Pixel format, width and height must all agree; otherwise the first listed format stays
    // active.
    for (const auto& format : description.formats) {
      if (format.mediaSubtype == fromV4L2(current.fmt.pix.pixelformat) &&
          format.dimensions.width == static_cast<std::int32_t>(current.fmt.pix.width) &&
          format.dimensions.height == static_cast<std::int32_t>(current.fmt.pix.height)) {
        settings.activeFormat = format;
        break;
      }
    }
  }
  // The minimum is a divisor, so it must be above zero. A range of 100 to 500 gives a largest
  // factor of 5.
  if (impl->zoom.present && impl->zoom.minimum > 0) {
    for (auto& format : description.formats) {
      format.videoMaxZoomFactor = static_cast<double>(impl->zoom.maximum) / impl->zoom.minimum;
      format.videoZoomFactorUpscaleThreshold = format.videoMaxZoomFactor;
    }
    // The active format was copied out before the zoom limits were filled in, so the copy needs
    // them as well.
    settings.activeFormat.videoMaxZoomFactor = description.formats.front().videoMaxZoomFactor;
    settings.activeFormat.videoZoomFactorUpscaleThreshold =
        description.formats.front().videoZoomFactorUpscaleThreshold;
  }
  if (!settings.activeFormat.videoSupportedFrameRateRanges.empty()) {
    const auto& range = settings.activeFormat.videoSupportedFrameRateRanges.front();
    settings.activeVideoMinFrameDuration = range.minFrameDuration;
    settings.activeVideoMaxFrameDuration = range.maxFrameDuration;
  }
  v4l2_close(fd);
  return std::shared_ptr<V4L2Camera>(new V4L2Camera(std::move(description), std::move(impl)));
}

V4L2Camera::V4L2Camera(Description description, std::unique_ptr<Impl> impl)
    : CaptureDevice(std::move(description)), impl_(std::move(impl)) {}

V4L2Camera::~V4L2Camera() {
  // The capture thread uses this object, so it has to end before the members are destroyed.
  stopStreaming();
}

const std::string& V4L2Camera::path() const {
  return impl_->path;
}

void V4L2Camera::willLockForConfiguration() {
  // Tests only that the node still exists, not that it may be opened. The camera is marked as
  // disconnected before the error is thrown.
  if (::access(impl_->path.c_str(), F_OK) != 0) {
    setConnected(false);
    throw CaptureError::make(CaptureError::deviceNotAvailable,
                             "The camera is gone: " + description(), MediaError::posix(errno));
  }
}

void V4L2Camera::prepareInput() {
  // Opens the node only to learn early whether that works; startStreaming opens its own
  // descriptor.
  const int fd = openNode(impl_->path);
  if (fd < 0) {
    throw CaptureError::make(CaptureError::inputRefused, "Cannot open the camera " + description(),
                             MediaError::posix(errno));
  }
  v4l2_close(fd);
}

void V4L2Camera::settingsDidChange(const CaptureDeviceSettings& settings) {
  std::shared_ptr<CaptureStreamSink> sink;
  {
    std::lock_guard lock(impl_->mutex);
    if (impl_->fd >= 0) {
      // Only the shortest frame duration is sent to the driver, so a change of the longest one
      // alone does not restart the stream.
      const bool restart =
          !(impl_->streaming.activeFormat == settings.activeFormat) ||
          !(impl_->streaming.activeVideoMinFrameDuration == settings.activeVideoMinFrameDuration);
      if (!restart) {
        impl_->applyControls(impl_->fd, settings);
        impl_->streaming = settings;
        return;
      }
      // Copied because stopStreaming clears the stored sink. The restart waits until the lock is
      // released, since stopStreaming takes the same mutex and would otherwise deadlock.
      sink = impl_->sink;
    }
  }
  if (sink) {
    // Formats and frame rates change only between streams.
    stopStreaming();
    startStreaming(std::move(sink));
    return;
  }
  const int fd = openNode(impl_->path);
  // A failure here is ignored: startStreaming applies the controls again when the next stream
  // begins.
  if (fd < 0) return;
  impl_->applyControls(fd, settings);
  v4l2_close(fd);
}

void V4L2Camera::startStreaming(std::shared_ptr<CaptureStreamSink> sink) {
  // Ends any earlier stream first, so that its thread, mappings and descriptor are not overwritten
  // below.
  stopStreaming();
  const auto settings = this->settings();
  const auto reportBusy = [&] {
    sink->deviceWasInterrupted(*this,
                               CaptureSessionInterruptionReason::videoDeviceInUseByAnotherClient);
  };
  const int fd = openNode(impl_->path);
  if (fd < 0) {
    if (errno == EBUSY) return reportBusy();
    throw CaptureError::make(CaptureError::deviceNotAvailable,
                             "Cannot open the camera " + description(), MediaError::posix(errno));
  }
  const auto fail = [&](const char* what) {
    // Unmapping and closing may change errno, so it is saved first. A busy camera is reported to
    // the sink and startStreaming returns normally; other errors are thrown.
    const int number = errno;
    for (auto& [address, length] : impl_->buffers) v4l2_munmap(address, length);
    impl_->buffers.clear();
    v4l2_close(fd);
    if (number == EBUSY) return reportBusy();
    throw CaptureError::make(CaptureError::deviceNotAvailable,
                             std::string(what) + " failed on " + description(),
                             MediaError::posix(number));
  };

  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.pixelformat = toV4L2(settings.activeFormat.mediaSubtype);
  format.fmt.pix.width = static_cast<std::uint32_t>(settings.activeFormat.dimensions.width);
  format.fmt.pix.height = static_cast<std::uint32_t>(settings.activeFormat.dimensions.height);
  format.fmt.pix.field = V4L2_FIELD_NONE;
  // The driver may adjust the request to the nearest thing it supports and writes the result back,
  // so the size, stride and pixel format used below come from this structure and not from the
  // settings.
  if (xioctl(fd, VIDIOC_S_FMT, &format) != 0) return fail("Setting the format");
  if (settings.activeVideoMinFrameDuration.isValid()) {
    v4l2_streamparm parameters{};
    parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    parameters.parm.capture.timeperframe.numerator =
        static_cast<std::uint32_t>(settings.activeVideoMinFrameDuration.value);
    parameters.parm.capture.timeperframe.denominator =
        static_cast<std::uint32_t>(settings.activeVideoMinFrameDuration.timescale);
    xioctl(fd, VIDIOC_S_PARM, &parameters);  // a camera without frame-rate control keeps its own
  }
  v4l2_requestbuffers request{};
  request.count = 4;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  // The driver may grant a different number than the four asked for, so the loop below follows the
  // returned count.
  if (xioctl(fd, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) {
    return fail("Requesting buffers");
  }
  for (std::uint32_t index = 0; index < request.count; ++index) {
    v4l2_buffer buffer{};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = index;
    if (xioctl(fd, VIDIOC_QUERYBUF, &buffer) != 0) return fail("Querying a buffer");
    void* address =
        v4l2_mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, buffer.m.offset);
    if (address == MAP_FAILED) return fail("Mapping a buffer");
    // Recorded before the buffer is queued, so that fail unmaps this one too if queueing goes
    // wrong.
    impl_->buffers.emplace_back(address, buffer.length);
    // Each buffer is handed to the driver before the stream starts, so it has somewhere to put the
    // first frames.
    if (xioctl(fd, VIDIOC_QBUF, &buffer) != 0) return fail("Queueing a buffer");
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (xioctl(fd, VIDIOC_STREAMON, &type) != 0) return fail("Starting the stream");
  impl_->applyControls(fd, settings);

  // The thread starts while the lock is held, so stopStreaming sees either none of the new stream
  // or all of it.
  std::lock_guard lock(impl_->mutex);
  impl_->fd = fd;
  impl_->sink = sink;
  impl_->streaming = settings;
  impl_->bytesPerLine = format.fmt.pix.bytesperline;
  const int width = static_cast<int>(format.fmt.pix.width);
  const int height = static_cast<int>(format.fmt.pix.height);
  const auto pixelFormat = format.fmt.pix.pixelformat;
  const auto duration = settings.activeVideoMinFrameDuration;
  const auto bytesPerLine = impl_->bytesPerLine;
  // The thread keeps its own list of the mapped buffers: stopStreaming takes
  // the camera's before it joins the thread.
  impl_->thread = std::jthread([this, fd, sink, width, height, pixelFormat, duration, bytesPerLine,
                                buffers = impl_->buffers](std::stop_token stop) {
    while (!stop.stop_requested()) {
      pollfd ready{fd, POLLIN, 0};
      // Waits at most 100 ms, so a stop request is noticed soon even when the camera sends
      // nothing. Timeouts and interrupted waits both go round again.
      const int polled = ::poll(&ready, 1, 100);
      if (polled <= 0) continue;
      v4l2_buffer buffer{};
      buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      buffer.memory = V4L2_MEMORY_MMAP;
      // EAGAIN means no frame was ready after all. Other errors end the thread, and ENODEV, an
      // unplugged camera, also marks it disconnected; the descriptor and mappings stay until
      // stopStreaming releases them.
      if (xioctl(fd, VIDIOC_DQBUF, &buffer) != 0) {
        if (errno == EAGAIN) continue;
        if (errno == ENODEV) setConnected(false);
        return;
      }
      if (buffer.index >= buffers.size()) continue;
      const auto* data = static_cast<const std::uint8_t*>(buffers[buffer.index].first);
      const std::size_t used = buffer.bytesused;
      std::shared_ptr<PixelBuffer> picture;
      // A frame the driver flags as faulty is not converted, but its buffer still goes back into
      // the queue.
      if (!(buffer.flags & V4L2_BUF_FLAG_ERROR)) {
        picture = pixelFormat == V4L2_PIX_FMT_YUYV
                      ? convertYUYVToBGRA(data, used, width, height, bytesPerLine)
                      : convertMJPEGToBGRA(data, used, width, height);
      }
      // Queued again only after conversion, because data points into the mapped buffer and the
      // driver may overwrite it from here on. A buffer that was not returned would be lost to the
      // stream.
      xioctl(fd, VIDIOC_QBUF, &buffer);
      // A frame that did not convert is dropped.
      if (!picture) continue;
      const std::int64_t nanoseconds =
          static_cast<std::int64_t>(buffer.timestamp.tv_sec) * 1'000'000'000 +
          static_cast<std::int64_t>(buffer.timestamp.tv_usec) * 1'000;
      sink->deviceDidOutput(
          *this, SampleBuffer::video(std::move(picture),
                                     MediaTime::make(nanoseconds, 1'000'000'000), duration));
    }
  });
}

void V4L2Camera::stopStreaming() {
  std::jthread thread;
  int fd;
  std::vector<std::pair<void*, std::size_t>> buffers;
  {
    std::lock_guard lock(impl_->mutex);
    // Everything is moved out under the lock, so a second call finds no thread and a descriptor of
    // -1, and does nothing.
    thread = std::move(impl_->thread);
    fd = std::exchange(impl_->fd, -1);
    buffers = std::move(impl_->buffers);
    impl_->buffers.clear();
    impl_->sink.reset();
  }
  if (thread.joinable()) {
    // Joined outside the lock, so a sink callback on that thread that reaches settingsDidChange
    // can still take the mutex and finish.
    thread.request_stop();
    thread.join();
  }
  if (fd < 0) return;
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  // The order matters: the driver stops filling the buffers, then they are unmapped, then the
  // descriptor is closed.
  xioctl(fd, VIDIOC_STREAMOFF, &type);
  for (auto& [address, length] : buffers) v4l2_munmap(address, length);
  v4l2_close(fd);
}

}  // namespace platform
