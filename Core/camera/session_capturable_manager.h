/*
 * Lets the camera build up a capture session through wrapper types while the session itself
 * remains the only record of what was added. A caller typically asks a can-add member, then calls
 * the matching add member, and can check the result with the contains members. Configuration,
 * starting and stopping go through the session returned by captureSession().
 */
#pragma once
// Owns the capture session and answers what it already holds; inputs and
// outputs that are not platform objects (test doubles) are ignored: their
// can-add members answer false and their add members do nothing. The
// manager neither begins nor commits a configuration.

#include <memory>

#include "Core/camera/session_capturable.h"

namespace core {

class SessionCapturableManaging {
 public:
  virtual ~SessionCapturableManaging() = default;
  // Shares the session rather than lending it, so a caller can bracket several manager calls
  // between beginConfiguration() and commitConfiguration() on the same object the manager changes.
  virtual std::shared_ptr<SessionCapturable> captureSession() const = 0;
  virtual bool containsVideoInput() const = 0;
  virtual bool containsVideoOutput() const = 0;
  virtual bool containsAudioInput() const = 0;
  virtual bool containsAudioOutput() const = 0;
  virtual bool canSetSessionPreset(platform::SessionPreset preset) const = 0;
  virtual bool canAddInput(const std::shared_ptr<DeviceInputCapturable>& input) const = 0;
  virtual void addInput(const std::shared_ptr<DeviceInputCapturable>& input) = 0;
  // Follows the same rule as adding: an input that does not wrap a platform one is passed over
  // without a report.
  virtual void removeInput(const std::shared_ptr<DeviceInputCapturable>& input) = 0;
  // Null is a permitted argument and answers false, like an output that is not a platform wrapper.
  virtual bool canAddVideoOutput(
      const std::shared_ptr<VideoDataOutputCapturable>& output) const = 0;
  virtual void addVideoOutput(const std::shared_ptr<VideoDataOutputCapturable>& output) = 0;
  virtual bool canAddAudioOutput(
      const std::shared_ptr<AudioDataOutputCapturable>& output) const = 0;
  virtual void addAudioOutput(const std::shared_ptr<AudioDataOutputCapturable>& output) = 0;
};

class SessionCapturableManager final : public SessionCapturableManaging {
 public:
  // Needs a session that is not null, since the members call it unchecked. Any SessionCapturable
  // will do, including a double, as the manager uses nothing but the interface.
  explicit SessionCapturableManager(std::shared_ptr<SessionCapturable> captureSession)
      : captureSession_(std::move(captureSession)) {}

  std::shared_ptr<SessionCapturable> captureSession() const override { return captureSession_; }
  bool containsVideoInput() const override;
  bool containsVideoOutput() const override;
  bool containsAudioInput() const override;
  bool containsAudioOutput() const override;
  bool canSetSessionPreset(platform::SessionPreset preset) const override;
  bool canAddInput(const std::shared_ptr<DeviceInputCapturable>& input) const override;
  void addInput(const std::shared_ptr<DeviceInputCapturable>& input) override;
  void removeInput(const std::shared_ptr<DeviceInputCapturable>& input) override;
  bool canAddVideoOutput(const std::shared_ptr<VideoDataOutputCapturable>& output) const override;
  void addVideoOutput(const std::shared_ptr<VideoDataOutputCapturable>& output) override;
  bool canAddAudioOutput(const std::shared_ptr<AudioDataOutputCapturable>& output) const override;
  void addAudioOutput(const std::shared_ptr<AudioDataOutputCapturable>& output) override;

 private:
  // Set once by the constructor and not replaced afterwards, so each member and each caller of
  // captureSession() sees the same session.
  std::shared_ptr<SessionCapturable> captureSession_;
};

}  // namespace core
