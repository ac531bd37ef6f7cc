/*
 * Ties one input to one output, sharing ownership of the input but only observing the output, and
 * works out liveness afresh on each call.
 */
#include "platform/media/capture_connection.h"

#include <utility>

namespace platform {

CaptureConnection::CaptureConnection(CaptureMediaType mediaType,
                                     std::shared_ptr<CaptureDeviceInput> input,
                                     std::weak_ptr<CaptureOutput> output)
    : mediaType_(mediaType), input_(std::move(input)), output_(std::move(output)) {}

bool CaptureConnection::isActive() const {
  return enabled_ && input_->device()->isConnected();
}

}  // namespace platform
