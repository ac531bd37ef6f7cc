#pragma once
// Holds the current asset writer and adds inputs to it.

#include <memory>

#include "Core/camera/asset_writable.h"

namespace core {

class VideoWriterManaging {
 public:
  virtual ~VideoWriterManaging() = default;
  virtual std::shared_ptr<AssetWritable> videoWriter() const = 0;
  virtual void setVideoWriter(std::shared_ptr<AssetWritable> writer) = 0;
  virtual void add(const std::shared_ptr<AssetInputWritable>& input) = 0;
  virtual bool canAdd(const std::shared_ptr<AssetInputWritable>& input) const = 0;
};

// Adds only the platform's writer inputs, and only to a writer that takes them.
struct VideoWriterManager : VideoWriterManaging {
  std::shared_ptr<AssetWritable> videoWriter() const override { return writer; }
  void setVideoWriter(std::shared_ptr<AssetWritable> value) override { writer = std::move(value); }
  void add(const std::shared_ptr<AssetInputWritable>& input) override;
  bool canAdd(const std::shared_ptr<AssetInputWritable>& input) const override;

  std::shared_ptr<AssetWritable> writer;
};

}  // namespace core
