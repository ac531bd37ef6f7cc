#pragma once
// What a session delivers media to: data outputs (sample buffers to a
// delegate) and the photo output.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/capture_connection.h"
#include "platform/media/capture_media_type.h"
#include "platform/media/sample_buffer.h"

namespace platform {

class CaptureSession;

class CaptureOutput : public std::enable_shared_from_this<CaptureOutput> {
 public:
  virtual ~CaptureOutput();
  CaptureOutput(const CaptureOutput&) = delete;
  CaptureOutput& operator=(const CaptureOutput&) = delete;

  // The session's connections to this output; none outside a session.
  std::vector<std::shared_ptr<CaptureConnection>> connections() const;
  std::shared_ptr<CaptureConnection> connection(CaptureMediaType mediaType) const;
  // "<CaptureVideoDataOutput: 0x...>", for messages.
  std::string description() const;

 protected:
  CaptureOutput() = default;

  virtual const char* typeName() const = 0;
  virtual bool acceptsMediaType(CaptureMediaType mediaType) const = 0;
  // Called on the device's thread for each buffer of an enabled connection
  // while the session runs.
  virtual void receive(const std::shared_ptr<const SampleBuffer>& sampleBuffer,
                       const std::shared_ptr<CaptureConnection>& connection) = 0;
  virtual void sessionRunningDidChange(bool running);

  std::shared_ptr<CaptureSession> session() const;

 private:
  friend class CaptureSession;
  void attach(const std::shared_ptr<CaptureSession>& session);
  void detach();

  mutable std::mutex mutex_;
  std::weak_ptr<CaptureSession> session_;
};

}  // namespace platform
