#pragma once
// Outputs that hand every sample buffer to a delegate on a queue of the
// client's choice: BGRA video frames and 16-bit PCM audio.

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/dispatch/dispatch_queue.h"
#include "platform/media/capture_output.h"
#include "platform/media/four_char_code.h"

namespace platform {

class CaptureDataOutputSampleBufferDelegate {
 public:
  virtual ~CaptureDataOutputSampleBufferDelegate() = default;
  virtual void captureOutput(const CaptureOutput& output,
                             const std::shared_ptr<const SampleBuffer>& sampleBuffer,
                             const CaptureConnection& connection) = 0;
};

class CaptureDataOutput : public CaptureOutput {
 public:
  std::shared_ptr<CaptureDataOutputSampleBufferDelegate> sampleBufferDelegate() const;
  std::shared_ptr<DispatchQueue> sampleBufferCallbackQueue() const;
  // The delegate is held weakly. Buffers reach it on the queue, so a serial
  // queue sees them one at a time in the order they came; without a delegate
  // or a queue they are dropped.
  void setSampleBufferDelegate(
      const std::shared_ptr<CaptureDataOutputSampleBufferDelegate>& delegate,
      std::shared_ptr<DispatchQueue> queue);

 protected:
  void receive(const std::shared_ptr<const SampleBuffer>& sampleBuffer,
               const std::shared_ptr<CaptureConnection>& connection) override;
  // Whether a buffer is dropped while an earlier one still waits for the
  // delegate.
  virtual bool discardsWhileBusy() const { return false; }

 private:
  mutable std::mutex mutex_;
  std::weak_ptr<CaptureDataOutputSampleBufferDelegate> delegate_;
  std::shared_ptr<DispatchQueue> queue_;
  std::shared_ptr<std::atomic<int>> pending_ = std::make_shared<std::atomic<int>>(0);
};

class CaptureVideoDataOutput final : public CaptureDataOutput {
 public:
  static std::shared_ptr<CaptureVideoDataOutput> make();

  // Pictures are delivered as 32-bit BGRA; another format is refused
  // (std::invalid_argument).
  FourCharCode pixelFormatType() const { return kPixelFormat32BGRA; }
  void setPixelFormatType(FourCharCode pixelFormat);

  // On by default: a frame that comes while the delegate is still busy with
  // the last one is dropped, so a slow delegate never builds a backlog.
  bool alwaysDiscardsLateVideoFrames() const { return discardsLate_; }
  void setAlwaysDiscardsLateVideoFrames(bool discards) { discardsLate_ = discards; }

 protected:
  const char* typeName() const override { return "CaptureVideoDataOutput"; }
  bool acceptsMediaType(CaptureMediaType mediaType) const override {
    return mediaType == CaptureMediaType::video;
  }
  bool discardsWhileBusy() const override { return discardsLate_; }

 private:
  CaptureVideoDataOutput() = default;
  std::atomic<bool> discardsLate_{true};
};

class CaptureAudioDataOutput final : public CaptureDataOutput {
 public:
  static std::shared_ptr<CaptureAudioDataOutput> make();

 protected:
  const char* typeName() const override { return "CaptureAudioDataOutput"; }
  bool acceptsMediaType(CaptureMediaType mediaType) const override {
    return mediaType == CaptureMediaType::audio;
  }

 private:
  CaptureAudioDataOutput() = default;
};

}  // namespace platform
