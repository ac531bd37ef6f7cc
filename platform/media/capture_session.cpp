/*
 * Connects device inputs to outputs and preview layers, and starts and stops the devices as a
 * group. Adding an input or output creates a connection for each counterpart whose media type
 * fits. Buffers then travel from a device through the sink to deviceDidOutput, which picks the
 * enabled connections of that device and passes the buffer to their outputs, and video also to the
 * layers. Shared state sits behind one mutex that is released before calling into outputs, layers
 * or device streaming. A second mutex keeps starts, stops and input changes from overlapping.
 */
#include "platform/media/capture_session.h"

#include <algorithm>
#include <any>
#include <map>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "platform/media/capture_preview_layer.h"
#include "platform/media/media_error.h"
#include "platform/notifications/notification_center.h"

namespace platform {

std::string_view sessionPresetName(SessionPreset preset) {
  switch (preset) {
    case SessionPreset::photo:
      return "CaptureSessionPresetPhoto";
    case SessionPreset::high:
      return "CaptureSessionPresetHigh";
    case SessionPreset::hd1280x720:
      return "CaptureSessionPreset1280x720";
    case SessionPreset::hd1920x1080:
      return "CaptureSessionPreset1920x1080";
    case SessionPreset::vga640x480:
      return "CaptureSessionPreset640x480";
    case SessionPreset::inputPriority:
      return "CaptureSessionPresetInputPriority";
  }
  return "CaptureSessionPresetUnknown";
}

namespace {

// Widened to 64 bits before multiplying, so large dimensions do not overflow a 32-bit product.
std::int64_t area(const CaptureDeviceFormat& format) {
  return static_cast<std::int64_t>(format.dimensions.width) * format.dimensions.height;
}

// Picks the first format of exactly this size; later ones of the same size, perhaps with another
// pixel format or frame rate, are not considered.
std::optional<CaptureDeviceFormat> exactly(const std::vector<CaptureDeviceFormat>& formats,
                                           VideoDimensions dimensions) {
  for (const auto& format : formats) {
    if (format.dimensions == dimensions) return format;
  }
  return std::nullopt;
}

// The first of the largest formats that pass the filter.
template <class Filter>
std::optional<CaptureDeviceFormat> largest(const std::vector<CaptureDeviceFormat>& formats,
                                           Filter filter) {
  std::optional<CaptureDeviceFormat> best;
  for (const auto& format : formats) {
    // The strict comparison keeps the earlier format on a tie, so the order of the device's list
    // decides between formats of equal area.
    if (filter(format) && (!best || area(format) > area(*best))) best = format;
  }
  return best;
}

}  // namespace

// An empty result has two meanings: no format suits the preset, or the preset is inputPriority,
// which leaves the format to the device. Callers that test whether a preset is possible must
// handle inputPriority separately.
std::optional<CaptureDeviceFormat> formatForPreset(const std::vector<CaptureDeviceFormat>& formats,
                                                   SessionPreset preset) {
  switch (preset) {
    case SessionPreset::photo:
      return largest(formats, [](const CaptureDeviceFormat& format) {
        // Tests for a 4:3 shape by cross-multiplying, which avoids rounding: 640x480 gives 1920 on
        // both sides, while 1280x720 gives 3840 against 2880.
        return format.dimensions.width * 3 == format.dimensions.height * 4;
      });
    case SessionPreset::high:
      return largest(formats, [](const CaptureDeviceFormat&) { return true; });
    case SessionPreset::hd1280x720:
      return exactly(formats, {1280, 720});
    case SessionPreset::hd1920x1080:
      return exactly(formats, {1920, 1080});
    case SessionPreset::vga640x480:
      return exactly(formats, {640, 480});
    case SessionPreset::inputPriority:
      return std::nullopt;
  }
  return std::nullopt;
}

// Devices hold their sink strongly; the sink holds the session weakly, so a
// session still ends when its owner lets go.
class CaptureSession::Sink final : public CaptureStreamSink {
 public:
  explicit Sink(std::weak_ptr<CaptureSession> session) : session_(std::move(session)) {}

  void deviceDidOutput(const CaptureDevice& device,
                       const std::shared_ptr<const SampleBuffer>& sampleBuffer) override {
    // The locked pointer keeps the session alive until the delivery returns; once the session has
    // ended, buffers are dropped here.
    if (auto session = session_.lock()) session->deviceDidOutput(device, sampleBuffer);
  }
  void deviceWasInterrupted(const CaptureDevice&,
                            CaptureSessionInterruptionReason reason) override {
    if (auto session = session_.lock()) session->deviceWasInterrupted(reason);
  }

 private:
  std::weak_ptr<CaptureSession> session_;
};

// The first mutex guards the fields declared between it and runMutex. Where both are needed,
// runMutex is taken first, and taking them in the opposite order could deadlock.
struct CaptureSession::State {
  mutable std::mutex mutex;
  SessionPreset preset = SessionPreset::high;
  std::vector<std::shared_ptr<CaptureDeviceInput>> inputs;
  std::vector<std::shared_ptr<CaptureOutput>> outputs;
  std::vector<std::shared_ptr<CaptureConnection>> connections;
  std::vector<std::weak_ptr<CaptureVideoPreviewLayer>> previewLayers;
  bool running = false;
  bool interrupted = false;
  int configurationDepth = 0;
  std::shared_ptr<Sink> sink;
  // Serialises starting and stopping devices (never held while delivering).
  std::mutex runMutex;
};

std::shared_ptr<CaptureSession> CaptureSession::make() {
  return std::shared_ptr<CaptureSession>(new CaptureSession());
}

CaptureSession::CaptureSession() : state_(std::make_unique<State>()) {}

// No lock is needed: the last shared pointer is gone, so the sink can no longer reach this
// session.
CaptureSession::~CaptureSession() {
  // Devices outlive sessions: stop those this session still runs.
  if (!state_->running) return;
  for (const auto& input : state_->inputs) input->device()->stopStreaming();
}

// Created on first use because weak_from_this yields nothing during construction, before a shared
// pointer owns the session. All devices of the session share the one sink.
std::shared_ptr<CaptureStreamSink> CaptureSession::sink() {
  std::lock_guard lock(state_->mutex);
  if (!state_->sink) state_->sink = std::make_shared<Sink>(weak_from_this());
  return state_->sink;
}

SessionPreset CaptureSession::sessionPreset() const {
  std::lock_guard lock(state_->mutex);
  return state_->preset;
}

// Every video device must have a format for the preset; audio devices do not count. A session
// without inputs accepts any preset, and canAddInput then checks devices against it as they come.
bool CaptureSession::canSetSessionPreset(SessionPreset preset) const {
  std::lock_guard lock(state_->mutex);
  // Answered first, since formatForPreset returns nothing for this preset and the test below would
  // refuse it.
  if (preset == SessionPreset::inputPriority) return true;
  return std::all_of(state_->inputs.begin(), state_->inputs.end(), [&](const auto& input) {
    const auto& device = input->device();
    return !device->hasMediaType(CaptureMediaType::video) ||
           formatForPreset(device->formats(), preset).has_value();
  });
}

void CaptureSession::setSessionPreset(SessionPreset preset) {
  if (!canSetSessionPreset(preset)) {
    throw std::invalid_argument("setSessionPreset: cannot set " +
                                std::string(sessionPresetName(preset)));
  }
  // Works on a copy of the inputs so that devices change format without the state lock, which a
  // restarted stream's thread needs in order to deliver.
  std::vector<std::shared_ptr<CaptureDeviceInput>> inputs;
  {
    std::lock_guard lock(state_->mutex);
    state_->preset = preset;
    inputs = state_->inputs;
  }
  for (const auto& input : inputs) {
    const auto& device = input->device();
    if (!device->hasMediaType(CaptureMediaType::video)) continue;
    // With inputPriority there is no format to apply, so each device keeps the one it has.
    if (auto format = formatForPreset(device->formats(), preset)) {
      device->applySessionFormat(*format);
    }
  }
}

std::vector<std::shared_ptr<CaptureDeviceInput>> CaptureSession::inputs() const {
  std::lock_guard lock(state_->mutex);
  return state_->inputs;
}

std::vector<std::shared_ptr<CaptureOutput>> CaptureSession::outputs() const {
  std::lock_guard lock(state_->mutex);
  return state_->outputs;
}

std::vector<std::shared_ptr<CaptureConnection>> CaptureSession::connections() const {
  std::lock_guard lock(state_->mutex);
  return state_->connections;
}

bool CaptureSession::isRunning() const {
  std::lock_guard lock(state_->mutex);
  return state_->running;
}

bool CaptureSession::isInterrupted() const {
  std::lock_guard lock(state_->mutex);
  return state_->interrupted;
}

void CaptureSession::beginConfiguration() {
  std::lock_guard lock(state_->mutex);
  ++state_->configurationDepth;
}

void CaptureSession::commitConfiguration() {
  std::lock_guard lock(state_->mutex);
  // An unmatched commit is a caller's mistake and throws, so the depth cannot fall below zero.
  if (state_->configurationDepth == 0) {
    throw std::logic_error("commitConfiguration without beginConfiguration");
  }
  --state_->configurationDepth;
}

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const {
  if (!input || !input->device()->isConnected()) return false;
  std::lock_guard lock(state_->mutex);
  for (const auto& existing : state_->inputs) {
    // Compares devices as well as inputs: two inputs made from the same device cannot both be in a
    // session.
    if (existing == input || existing->device() == input->device()) return false;
  }
  const auto& device = input->device();
  if (!device->hasMediaType(CaptureMediaType::video)) return true;
  return state_->preset == SessionPreset::inputPriority ||
         formatForPreset(device->formats(), state_->preset).has_value();
}

void CaptureSession::addInput(const std::shared_ptr<CaptureDeviceInput>& input) {
  if (!canAddInput(input)) {
    throw std::invalid_argument("addInput: cannot add " + (input ? input->description() : "none"));
  }
  // Held to the end of the method, so the session cannot start or stop between reading the running
  // flag and starting the new device.
  std::lock_guard run(state_->runMutex);
  const auto& device = input->device();
  // The device changes format outside the session's lock: a backend may
  // restart its stream, whose thread delivers through that lock.
  if (device->hasMediaType(CaptureMediaType::video)) {
    if (auto format = formatForPreset(device->formats(), sessionPreset())) {
      device->applySessionFormat(*format);
    }
  }
  bool running = false;
  {
    // The input and its connections appear under one lock, so a delivery sees both or neither. The
    // running flag is read under the same lock and decides whether this device must be started
    // now.
    std::lock_guard lock(state_->mutex);
    state_->inputs.push_back(input);
    for (const auto& output : state_->outputs) {
      if (output->acceptsMediaType(device->mediaType())) {
        state_->connections.push_back(std::shared_ptr<CaptureConnection>(
            new CaptureConnection(device->mediaType(), input, output)));
      }
    }
    running = state_->running;
  }
  if (running) startDevice(device);
}

// Removing an input that is not in the session does nothing. Otherwise its connections go with it,
// so buffers still arriving from the device find no target.
void CaptureSession::removeInput(const std::shared_ptr<CaptureDeviceInput>& input) {
  std::lock_guard run(state_->runMutex);
  bool wasRunning = false;
  {
    std::lock_guard lock(state_->mutex);
    auto& inputs = state_->inputs;
    const auto found = std::find(inputs.begin(), inputs.end(), input);
    if (found == inputs.end()) return;
    inputs.erase(found);
    std::erase_if(state_->connections,
                  [&](const auto& connection) { return connection->input() == input; });
    wasRunning = state_->running;
  }
  // Stopped after the state lock is released, because the device's thread takes that lock for each
  // buffer it delivers.
  if (wasRunning) input->device()->stopStreaming();
}

// Allows one output of each concrete class: typeid on the dereferenced objects gives their dynamic
// types, so a second CapturePhotoOutput is refused even if it is a different object.
bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureOutput>& output) const {
  if (!output) return false;
  std::lock_guard lock(state_->mutex);
  return std::none_of(state_->outputs.begin(), state_->outputs.end(), [&](const auto& existing) {
    if (existing == output) return true;
    const auto& present = *existing;
    const auto& added = *output;
    return typeid(present) == typeid(added);
  });
}

void CaptureSession::addOutput(const std::shared_ptr<CaptureOutput>& output) {
  if (!canAddOutput(output)) {
    throw std::invalid_argument("addOutput: cannot add " +
                                (output ? output->description() : std::string("none")));
  }
  bool running = false;
  {
    std::lock_guard lock(state_->mutex);
    state_->outputs.push_back(output);
    for (const auto& input : state_->inputs) {
      const auto type = input->device()->mediaType();
      if (output->acceptsMediaType(type)) {
        state_->connections.push_back(
            std::shared_ptr<CaptureConnection>(new CaptureConnection(type, input, output)));
      }
    }
    running = state_->running;
  }
  // Attached after the session's lock is released, so that lock and the output's own are not held
  // together. Attaching comes before the running notice, so the output can already find its
  // session when it hears of it.
  output->attach(shared_from_this());
  if (running) output->sessionRunningDidChange(true);
}

void CaptureSession::removeOutput(const std::shared_ptr<CaptureOutput>& output) {
  {
    std::lock_guard lock(state_->mutex);
    auto& outputs = state_->outputs;
    const auto found = std::find(outputs.begin(), outputs.end(), output);
    if (found == outputs.end()) return;
    outputs.erase(found);
    std::erase_if(state_->connections,
                  [&](const auto& connection) { return connection->output() == output; });
  }
  output->detach();
  // Sent whether or not the session was running, so an output can settle what it still holds; the
  // photo output fails its waiting requests here.
  output->sessionRunningDidChange(false);
}

// A device that fails to start does not make the caller fail: the exception is posted as a runtime
// error notification, the session stays marked as running and the remaining devices are still
// started.
void CaptureSession::startDevice(const std::shared_ptr<CaptureDevice>& device) {
  try {
    device->startStreaming(sink());
  } catch (...) {
    NotificationCenter::defaultCenter()->post(runtimeErrorNotification,
                                              {{errorKey, std::current_exception()}}, this);
  }
}

// Returns nothing when the state is already the wanted one, which makes repeated starts and stops
// harmless. Otherwise it returns copies of the members, so the caller can work through them
// without the lock. Either switch also clears the interrupted flag.
std::optional<CaptureSession::Members> CaptureSession::switchRunning(bool running) {
  std::lock_guard lock(state_->mutex);
  if (state_->running == running) return std::nullopt;
  state_->running = running;
  state_->interrupted = false;
  return Members{state_->inputs, state_->outputs};
}

void CaptureSession::startRunning() {
  std::lock_guard run(state_->runMutex);
  const auto members = switchRunning(true);
  if (!members) return;
  // Outputs hear of the start before any device streams, so they are ready for the first buffer.
  // The running flag is already set, as deviceDidOutput drops buffers without it.
  for (const auto& output : members->outputs) output->sessionRunningDidChange(true);
  for (const auto& input : members->inputs) startDevice(input->device());
}

void CaptureSession::stopRunning() {
  std::lock_guard run(state_->runMutex);
  const auto members = switchRunning(false);
  if (!members) return;
  // The reverse of starting: devices stop first, then outputs are told. New buffers are dropped
  // from the moment the flag was cleared, even while a device is still winding down.
  for (const auto& input : members->inputs) input->device()->stopStreaming();
  for (const auto& output : members->outputs) output->sessionRunningDidChange(false);
}

void CaptureSession::deviceDidOutput(const CaptureDevice& device,
                                     const std::shared_ptr<const SampleBuffer>& sampleBuffer) {
  // Strong references gathered under the lock keep the targets alive during delivery. An output
  // removed in the meantime may therefore still receive this one buffer.
  std::vector<std::pair<std::shared_ptr<CaptureOutput>, std::shared_ptr<CaptureConnection>>>
      targets;
  std::vector<std::shared_ptr<CaptureVideoPreviewLayer>> layers;
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->running) return;
    for (const auto& connection : state_->connections) {
      // Devices are matched by address, so a buffer follows only the connections of the device
      // that produced it.
      if (connection->input()->device().get() != &device || !connection->isEnabled()) continue;
      if (auto output = connection->output()) targets.emplace_back(std::move(output), connection);
    }
    if (sampleBuffer->mediaType() == CaptureMediaType::video) {
      // Layers do not unregister themselves; entries whose layer has gone are cleared out with
      // each video buffer.
      std::erase_if(state_->previewLayers, [](const auto& layer) { return layer.expired(); });
      for (const auto& weak : state_->previewLayers) {
        if (auto layer = weak.lock()) layers.push_back(std::move(layer));
      }
    }
  }
  // Outside the lock: outputs call out to delegates and queues.
  for (const auto& [output, connection] : targets) output->receive(sampleBuffer, connection);
  for (const auto& layer : layers) layer->present(sampleBuffer);
}

void CaptureSession::deviceWasInterrupted(CaptureSessionInterruptionReason reason) {
  {
    std::lock_guard lock(state_->mutex);
    // An interruption reported while the session is stopped is ignored. Otherwise the flag stays
    // set until the next start or stop, while the running flag is unchanged.
    if (!state_->running) return;
    state_->interrupted = true;
  }
  // Posted after the lock is released, so an observer can query the session from its handler
  // without deadlocking on the state mutex.
  NotificationCenter::defaultCenter()->post(
      wasInterruptedNotification, {{interruptionReasonKey, static_cast<int>(reason)}}, this);
}

void CaptureSession::addPreviewLayer(const std::weak_ptr<CaptureVideoPreviewLayer>& layer) {
  std::lock_guard lock(state_->mutex);
  state_->previewLayers.push_back(layer);
}

}  // namespace platform
