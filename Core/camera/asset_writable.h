#pragma once
// The asset writer and its inputs as the recording service sees them, so
// that tests can stand in for the platform's objects.

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>

#include "Core/foundation/untyped_value.h"
#include "platform/media/asset_writer.h"
#include "platform/media/sample_buffer.h"

namespace core {

class AssetInputWritable {
 public:
  virtual ~AssetInputWritable() = default;
  virtual bool isReadyForMoreMediaData() const = 0;
  // Whether the buffer was taken.
  virtual bool append(const std::shared_ptr<const platform::SampleBuffer>& sample) = 0;
  virtual void markAsFinished() = 0;
};

class AssetWritable {
 public:
  virtual ~AssetWritable() = default;
  // Null unless the writer failed.
  virtual std::exception_ptr error() const = 0;
  // The error as a map (see PlatformAssetWriter); empty without one.
  virtual UntypedMap errorMetadata() const = 0;
  virtual std::filesystem::path outputURL() const = 0;
  virtual platform::AssetWriterStatus status() const = 0;
  virtual void add(const std::shared_ptr<platform::AssetWriterInput>& input) = 0;
  virtual bool canAdd(const std::shared_ptr<platform::AssetWriterInput>& input) const = 0;
  virtual void finishWriting(std::function<void()> completionHandler) = 0;
  virtual void startSession(platform::MediaTime sourceTime) = 0;
  virtual bool startWriting() = 0;
  // Stops writing and closes the encoders and the file before it returns.
  virtual void cancelWriting() = 0;
};

// The status as log texts print it: its number.
inline int statusNumber(platform::AssetWriterStatus status) {
  return static_cast<int>(status);
}

}  // namespace core
