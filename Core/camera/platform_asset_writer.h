#pragma once
// The platform's asset writer and writer input behind the recording
// service's interfaces.

#include <memory>

#include "Core/camera/asset_writable.h"
#include "platform/media/asset_writer.h"
#include "platform/media/asset_writer_input.h"

namespace core {

class PlatformAssetWriterInput : public AssetInputWritable {
 public:
  explicit PlatformAssetWriterInput(std::shared_ptr<platform::AssetWriterInput> input)
      : input_(std::move(input)) {}

  const std::shared_ptr<platform::AssetWriterInput>& input() const { return input_; }

  bool isReadyForMoreMediaData() const override { return input_->isReadyForMoreMediaData(); }
  bool append(const std::shared_ptr<const platform::SampleBuffer>& sample) override {
    return input_->append(sample);
  }
  void markAsFinished() override { input_->markAsFinished(); }

 private:
  std::shared_ptr<platform::AssetWriterInput> input_;
};

class PlatformAssetWriter : public AssetWritable {
 public:
  explicit PlatformAssetWriter(std::shared_ptr<platform::AssetWriter> writer)
      : writer_(std::move(writer)) {}

  std::exception_ptr error() const override;
  // For a failed writer: "localizedDescription", "code" (decimal text),
  // "domain", "userInfo" (its text), "userInfoUnderlyingError" (the same
  // map of the cause, or "nil"), "localizedFailureReason" and
  // "localizedRecoverySuggestion" (optionalText), "localizedRecoveryOptions"
  // (a list, or "nil").
  UntypedMap errorMetadata() const override;
  std::filesystem::path outputURL() const override { return writer_->outputURL(); }
  platform::AssetWriterStatus status() const override { return writer_->status(); }
  void add(const std::shared_ptr<platform::AssetWriterInput>& input) override {
    writer_->add(input);
  }
  bool canAdd(const std::shared_ptr<platform::AssetWriterInput>& input) const override {
    return input && writer_->canAdd(*input);
  }
  void finishWriting(std::function<void()> completionHandler) override {
    writer_->finishWriting(std::move(completionHandler));
  }
  void startSession(platform::MediaTime sourceTime) override { writer_->startSession(sourceTime); }
  bool startWriting() override { return writer_->startWriting(); }
  void cancelWriting() override { writer_->cancelWriting(); }

 private:
  std::shared_ptr<platform::AssetWriter> writer_;
};

// An optional text as log texts and error metadata write it: quoted when
// present, nil when absent.
std::string optionalText(const std::optional<std::string>& text);

// The metadata map of a media error (see PlatformAssetWriter::errorMetadata).
UntypedMap mediaErrorMetadata(const platform::MediaError& error);

}  // namespace core
