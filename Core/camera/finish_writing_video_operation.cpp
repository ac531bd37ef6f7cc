/*
 * Closes the video writer and marks the operation finished, at once if the writer isn't writing,
 * otherwise from its callback.
 */
#include "Core/camera/finish_writing_video_operation.h"

namespace core {

void FinishWritingVideoOperation::main() {
  const auto end = [](FinishWritingVideoOperation& operation) {
    operation.setExecuting(false);
    operation.setFinished(true);
  };
  if (videoWriter->status() != platform::AssetWriterStatus::writing) {
    end(*this);
    return;
  }
  // The callback holds no ownership, so it does nothing if the operation has gone.
  std::weak_ptr<Operation> weak = weak_from_this();
  videoWriter->finishWriting([weak, end] {
    if (auto self = std::static_pointer_cast<FinishWritingVideoOperation>(weak.lock())) end(*self);
  });
}

void FinishWritingVideoOperation::setFinished(bool value) {
  AsyncOperation::setFinished(value);
  // Emptying the block before calling it prevents a second run.
  if (value && completionBlock) std::exchange(completionBlock, nullptr)();
}

}  // namespace core
