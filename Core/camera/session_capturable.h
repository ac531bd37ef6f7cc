/*
 * Puts thin abstract interfaces over the media classes the camera uses, each paired with a final
 * wrapper that forwards every call to one shared platform object. The session interface trades in
 * platform inputs and outputs, while the device-input and data-output interfaces expose only a
 * description or a delegate. A caller holding one of those must therefore find the Platform*
 * wrapper behind it and take out the real object before it can reach the session. The wrappers
 * keep no state beyond that shared pointer.
 */
#pragma once
// The capture session, device inputs and data outputs behind interfaces, so
// that the camera can be tested with doubles. The Platform* classes are the
// real objects' side of each.

#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/dispatch_queue.h"
#include "platform/media/capture_connection.h"
#include "platform/media/capture_data_output.h"
#include "platform/media/capture_device_input.h"
#include "platform/media/capture_output.h"
#include "platform/media/capture_session.h"

namespace core {

// Inputs and outputs cross this interface as platform types, not as DeviceInputCapturable or
// DataOutputCapturable, so a double of the session still receives real platform objects.
class SessionCapturable {
 public:
  virtual ~SessionCapturable() = default;

  virtual platform::SessionPreset sessionPreset() const = 0;
  virtual void setSessionPreset(platform::SessionPreset preset) = 0;
  // Returned by value: the vector is the caller's own, but its elements are shared with whoever
  // else holds the same inputs.
  virtual std::vector<std::shared_ptr<platform::CaptureDeviceInput>> inputs() const = 0;
  virtual std::vector<std::shared_ptr<platform::CaptureOutput>> outputs() const = 0;
  virtual std::vector<std::shared_ptr<platform::CaptureConnection>> connections() const = 0;
  virtual bool isRunning() const = 0;
  // Nothing in this interface ties the call to commitConfiguration(); whoever begins a
  // configuration has to commit it.
  virtual void beginConfiguration() = 0;
  virtual bool canSetSessionPreset(platform::SessionPreset preset) const = 0;
  // Only asks and changes nothing. addInput() returns no result, so this is the place to learn
  // whether an input will be taken.
  virtual bool canAddInput(const std::shared_ptr<platform::CaptureDeviceInput>& input) const = 0;
  virtual void addInput(const std::shared_ptr<platform::CaptureDeviceInput>& input) = 0;
  virtual void removeInput(const std::shared_ptr<platform::CaptureDeviceInput>& input) = 0;
  // One pair of members serves video and audio alike, since both kinds of data output are passed
  // as the common CaptureOutput base.
  virtual bool canAddOutput(const std::shared_ptr<platform::CaptureOutput>& output) const = 0;
  virtual void addOutput(const std::shared_ptr<platform::CaptureOutput>& output) = 0;
  virtual void startRunning() = 0;
  virtual void stopRunning() = 0;
  virtual void commitConfiguration() = 0;
};

// Shares ownership of the platform session, so the session lives at least as long as this wrapper.
// The pointer must not be null, because every forwarding member dereferences it unchecked.
class PlatformCaptureSession final : public SessionCapturable {
 public:
  explicit PlatformCaptureSession(std::shared_ptr<platform::CaptureSession> session)
      : session_(std::move(session)) {}

  // Gives access to the wrapped object for code that needs the platform type itself. The reference
  // is valid only while this wrapper exists; copy the pointer to keep the session longer.
  const std::shared_ptr<platform::CaptureSession>& session() const { return session_; }

  platform::SessionPreset sessionPreset() const override { return session_->sessionPreset(); }
  void setSessionPreset(platform::SessionPreset preset) override {
    session_->setSessionPreset(preset);
  }
  std::vector<std::shared_ptr<platform::CaptureDeviceInput>> inputs() const override {
    return session_->inputs();
  }
  std::vector<std::shared_ptr<platform::CaptureOutput>> outputs() const override {
    return session_->outputs();
  }
  std::vector<std::shared_ptr<platform::CaptureConnection>> connections() const override {
    return session_->connections();
  }
  bool isRunning() const override { return session_->isRunning(); }
  void beginConfiguration() override { session_->beginConfiguration(); }
  bool canSetSessionPreset(platform::SessionPreset preset) const override {
    return session_->canSetSessionPreset(preset);
  }
  bool canAddInput(const std::shared_ptr<platform::CaptureDeviceInput>& input) const override {
    return session_->canAddInput(input);
  }
  void addInput(const std::shared_ptr<platform::CaptureDeviceInput>& input) override {
    session_->addInput(input);
  }
  void removeInput(const std::shared_ptr<platform::CaptureDeviceInput>& input) override {
    session_->removeInput(input);
  }
  bool canAddOutput(const std::shared_ptr<platform::CaptureOutput>& output) const override {
    return session_->canAddOutput(output);
  }
  void addOutput(const std::shared_ptr<platform::CaptureOutput>& output) override {
    session_->addOutput(output);
  }
  void startRunning() override { session_->startRunning(); }
  void stopRunning() override { session_->stopRunning(); }
  void commitConfiguration() override { session_->commitConfiguration(); }

 private:
  std::shared_ptr<platform::CaptureSession> session_;
};

// A device input, known to the session manager only when it is a platform one.
class DeviceInputCapturable {
 public:
  virtual ~DeviceInputCapturable() = default;
  // How messages name the input.
  virtual std::string description() const = 0;
};

// The session manager recognises this exact class by a dynamic cast and takes the real input out
// through input(). Another implementation of the interface has nothing the manager could hand to a
// session.
class PlatformDeviceInput final : public DeviceInputCapturable {
 public:
  explicit PlatformDeviceInput(std::shared_ptr<platform::CaptureDeviceInput> input)
      : input_(std::move(input)) {}
  const std::shared_ptr<platform::CaptureDeviceInput>& input() const { return input_; }
  std::string description() const override { return input_->description(); }

 private:
  std::shared_ptr<platform::CaptureDeviceInput> input_;
};

// What video and audio data outputs share: a sample-buffer delegate (held
// weakly) called on a queue.
class DataOutputCapturable {
 public:
  virtual ~DataOutputCapturable() = default;
  // Can come back null even after a delegate was set: the output's hold is weak, so the delegate
  // is gone once its last owner releases it.
  virtual std::shared_ptr<platform::CaptureDataOutputSampleBufferDelegate> sampleBufferDelegate()
      const = 0;
  // The caller must keep its own strong reference to the delegate for as long as buffers are
  // wanted, since setting it here does not keep it alive.
  virtual void setSampleBufferDelegate(
      const std::shared_ptr<platform::CaptureDataOutputSampleBufferDelegate>& delegate,
      std::shared_ptr<platform::DispatchQueue> queue) = 0;
  // How messages name the output.
  virtual std::string description() const = 0;
};

// These two add no members; they exist so that video and audio outputs are unrelated types.
// Passing an audio output where a video one is expected then fails to compile instead of failing
// at run time.
class VideoDataOutputCapturable : public DataOutputCapturable {};
class AudioDataOutputCapturable : public DataOutputCapturable {};

// A platform data output behind either interface.
template <class Interface, class Output>
class PlatformDataOutput final : public Interface {
 public:
  // The pointer must not be null: the members below dereference it without a check.
  explicit PlatformDataOutput(std::shared_ptr<Output> output) : output_(std::move(output)) {}
  const std::shared_ptr<Output>& output() const { return output_; }

  std::shared_ptr<platform::CaptureDataOutputSampleBufferDelegate> sampleBufferDelegate()
      const override {
    return output_->sampleBufferDelegate();
  }
  void setSampleBufferDelegate(
      const std::shared_ptr<platform::CaptureDataOutputSampleBufferDelegate>& delegate,
      std::shared_ptr<platform::DispatchQueue> queue) override {
    // The queue arrives by value, so it can be moved on without another reference count change;
    // the delegate is passed on by reference.
    output_->setSampleBufferDelegate(delegate, std::move(queue));
  }
  std::string description() const override { return output_->description(); }

 private:
  std::shared_ptr<Output> output_;
};

using PlatformVideoDataOutput =
    PlatformDataOutput<VideoDataOutputCapturable, platform::CaptureVideoDataOutput>;
using PlatformAudioDataOutput =
    PlatformDataOutput<AudioDataOutputCapturable, platform::CaptureAudioDataOutput>;

}  // namespace core
