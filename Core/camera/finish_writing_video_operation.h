#pragma once
// Finishes a writer on the recording queue: the operation stays executing
// until the writer has written its file, so nothing queued after it runs
// before then. Its completion block runs once it has finished, on the
// thread that finished it.

#include <functional>
#include <memory>

#include "Core/camera/asset_writable.h"
#include "Core/foundation/async_operation.h"

namespace core {

class FinishWritingVideoOperation : public AsyncOperation {
 public:
  explicit FinishWritingVideoOperation(std::shared_ptr<AssetWritable> videoWriter)
      : videoWriter(std::move(videoWriter)) {}

  void main() override;
  void setFinished(bool value) override;

  const std::shared_ptr<AssetWritable> videoWriter;
  // Set before the operation is queued.
  std::function<void()> completionBlock;
};

}  // namespace core
