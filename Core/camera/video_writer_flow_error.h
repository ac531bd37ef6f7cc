/*
 * An exception carrying a message and a metadata map; new ones come from the static factory, since
 * the constructor is private.
 */
#pragma once
// Why a recording could not be prepared or finished.

#include <string>

#include "Core/foundation/untyped_value.h"
#include "public-api/kit_error.h"

namespace core {

class VideoWriterFlowError : public portica::KitError {
 public:
  static VideoWriterFlowError recordingIssue(std::string message, UntypedMap metadata = {}) {
    return VideoWriterFlowError(std::move(message), std::move(metadata));
  }

  // Returned by reference, like the pointer from what(), so it is valid only as long as the
  // exception object lives.
  const std::string& message() const { return message_; }
  const UntypedMap& metadata() const { return metadata_; }
  // The message.
  const char* what() const noexcept override { return message_.c_str(); }
  std::string_view typeName() const override { return "Core.VideoWriterFlowError"; }

 private:
  VideoWriterFlowError(std::string message, UntypedMap metadata)
      : message_(std::move(message)), metadata_(std::move(metadata)) {}
  std::string message_;
  UntypedMap metadata_;
};

}  // namespace core
