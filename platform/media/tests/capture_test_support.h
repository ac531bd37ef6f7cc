#pragma once
// Helpers of the capture tests: a delegate that collects what an output
// hands it, and a session that runs a synthetic camera and microphone.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dispatch/serial_queue.h"
#include "platform/media/capture_data_output.h"
#include "platform/media/capture_device_input.h"
#include "platform/media/synthetic_capture_device.h"

namespace platform::testing {

// Generous: only a hang would reach it.
inline constexpr auto kPatience = std::chrono::seconds(10);

// Waits for a condition that another thread makes true.
class Waitable {
 public:
  template <class Change>
  void change(Change&& body) {
    std::lock_guard lock(mutex_);
    body();
    changed_.notify_all();
  }
  bool waitFor(const std::function<bool()>& condition) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, condition);
  }
  std::mutex& mutex() { return mutex_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};

class CollectingDelegate final : public CaptureDataOutputSampleBufferDelegate {
 public:
  void captureOutput(const CaptureOutput&, const std::shared_ptr<const SampleBuffer>& sampleBuffer,
                     const CaptureConnection&) override {
    if (beforeEach) beforeEach(*sampleBuffer);
    waitable.change([&] { buffers.push_back(sampleBuffer); });
  }
  bool waitForCount(std::size_t count) {
    return waitable.waitFor([&] { return buffers.size() >= count; });
  }
  std::vector<std::shared_ptr<const SampleBuffer>> received() {
    std::lock_guard lock(waitable.mutex());
    return buffers;
  }

  // Runs on the queue before a buffer is kept (to hold the delegate busy).
  std::function<void(const SampleBuffer&)> beforeEach;
  Waitable waitable;
  std::vector<std::shared_ptr<const SampleBuffer>> buffers;
};

// A session with a synthetic camera (and microphone) feeding data outputs
// whose delegate collects on a serial queue.
struct SyntheticRig {
  std::shared_ptr<SyntheticCaptureDevice> camera = SyntheticCaptureDevice::camera();
  std::shared_ptr<SyntheticCaptureDevice> microphone = SyntheticCaptureDevice::microphone();
  std::shared_ptr<SyntheticCaptureSession> session = SyntheticCaptureSession::make();
  std::shared_ptr<CaptureVideoDataOutput> video = CaptureVideoDataOutput::make();
  std::shared_ptr<CaptureAudioDataOutput> audio = CaptureAudioDataOutput::make();
  std::shared_ptr<CollectingDelegate> delegate = std::make_shared<CollectingDelegate>();
  std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("test.capture");

  SyntheticRig() {
    // Small frames keep the tests quick.
    session->setSessionPreset(SessionPreset::vga640x480);
    session->addInput(CaptureDeviceInput::make(camera));
    session->addInput(CaptureDeviceInput::make(microphone));
    video->setAlwaysDiscardsLateVideoFrames(false);
    video->setSampleBufferDelegate(delegate, queue);
    audio->setSampleBufferDelegate(delegate, queue);
    session->addOutput(video);
    session->addOutput(audio);
  }
  ~SyntheticRig() { session->stopRunning(); }
};

}  // namespace platform::testing
