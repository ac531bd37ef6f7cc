#pragma once
// A capture session: inputs (devices) on one side, outputs on the other,
// joined by connections of matching media type. While it runs, its devices
// stream and every buffer goes to the outputs of its enabled connections.
//
// A preset names the picture size the session asks of its video devices:
// adding a video input, or setting a preset, makes the device take its
// format for the preset (photo: the largest 4:3 format; high: the largest
// format; the others their exact size). A device without such a format
// cannot be added under that preset, and a preset that a video input of the
// session cannot meet cannot be set. `inputPriority` leaves formats to the
// client.
//
// When a running device is lost to another program, the session posts
// `wasInterruptedNotification` on the default notification centre, with
// itself as the object and the reason (an int) under
// `interruptionReasonKey`, on the thread that noticed it.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/capture_connection.h"
#include "platform/media/capture_device.h"
#include "platform/media/capture_device_input.h"
#include "platform/media/capture_output.h"

namespace platform {

enum class SessionPreset { photo, high, hd1280x720, hd1920x1080, vga640x480, inputPriority };

// "CaptureSessionPresetPhoto", ... for messages.
std::string_view sessionPresetName(SessionPreset preset);
// The format a device takes for the preset, when it has one.
std::optional<CaptureDeviceFormat> formatForPreset(const std::vector<CaptureDeviceFormat>& formats,
                                                   SessionPreset preset);

class CaptureVideoPreviewLayer;

class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
 public:
  static constexpr const char* wasInterruptedNotification =
      "CaptureSessionWasInterruptedNotification";
  static constexpr const char* interruptionReasonKey = "CaptureSessionInterruptionReasonKey";
  // Posted when a device fails to start; the error (a std::exception_ptr)
  // under `errorKey`.
  static constexpr const char* runtimeErrorNotification = "CaptureSessionRuntimeErrorNotification";
  static constexpr const char* errorKey = "CaptureSessionErrorKey";

  static std::shared_ptr<CaptureSession> make();
  // Stops the devices it runs.
  virtual ~CaptureSession();
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;

  SessionPreset sessionPreset() const;
  // std::invalid_argument when the preset cannot be set.
  void setSessionPreset(SessionPreset preset);
  virtual bool canSetSessionPreset(SessionPreset preset) const;

  std::vector<std::shared_ptr<CaptureDeviceInput>> inputs() const;
  std::vector<std::shared_ptr<CaptureOutput>> outputs() const;
  std::vector<std::shared_ptr<CaptureConnection>> connections() const;

  bool isRunning() const;
  // Running, but a device was lost to another program since the start.
  bool isInterrupted() const;

  // Brackets a group of changes. Changes take effect at once here; the pair
  // is kept so that clients read as they would on other platforms.
  void beginConfiguration();
  void commitConfiguration();

  // One input per device; a video device needs a format for the preset.
  virtual bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
  // std::invalid_argument when the input cannot be added.
  void addInput(const std::shared_ptr<CaptureDeviceInput>& input);
  void removeInput(const std::shared_ptr<CaptureDeviceInput>& input);

  // One output of each kind.
  virtual bool canAddOutput(const std::shared_ptr<CaptureOutput>& output) const;
  void addOutput(const std::shared_ptr<CaptureOutput>& output);
  void removeOutput(const std::shared_ptr<CaptureOutput>& output);

  // Starts every device; returns once they stream (or failed to).
  void startRunning();
  // Stops every device; returns once none delivers any more.
  void stopRunning();

 protected:
  CaptureSession();

 private:
  friend class CaptureVideoPreviewLayer;
  class Sink;
  struct State;
  struct Members {
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs;
    std::vector<std::shared_ptr<CaptureOutput>> outputs;
  };

  void deviceDidOutput(const CaptureDevice& device,
                       const std::shared_ptr<const SampleBuffer>& sampleBuffer);
  void deviceWasInterrupted(CaptureSessionInterruptionReason reason);
  void startDevice(const std::shared_ptr<CaptureDevice>& device);
  // Sets the running flag; the members to start or stop, none when the flag
  // was set already.
  std::optional<Members> switchRunning(bool running);
  void addPreviewLayer(const std::weak_ptr<CaptureVideoPreviewLayer>& layer);
  std::shared_ptr<CaptureStreamSink> sink();

  std::unique_ptr<State> state_;
};

}  // namespace platform
