#pragma once
// Whether a recording is under way.

namespace core {

class RecordingTracking {
 public:
  virtual ~RecordingTracking() = default;
  virtual bool isRecording() const = 0;
  virtual void setRecording(bool value) = 0;
};

struct RecordingTracker : RecordingTracking {
  bool isRecording() const override { return recording; }
  void setRecording(bool value) override { recording = value; }

  bool recording = false;
};

}  // namespace core
