#pragma once
// Turns the body of an "onMedia" message into the public media result the
// integrator's onMedia receives. The body is [media], where media holds
// "type" (a capture module: document, facePhoto or faceVideo), "bytes" (base64
// text, or one number per byte), "fileType" and, for a document, "metadata" with "side",
// "type" and "issuingCountry". Every failure is one error record and no
// result; records describe what the page sent by kind and size only.
//
// The conversion of the bytes walks every element of a large array: callers
// run it off the main thread.

#include <memory>
#include <optional>
#include <string>

#include "Core/analytics/logging.h"
#include "Core/foundation/untyped_value.h"
#include "module-contracts/capture_module.h"
#include "platform/coding/data.h"
#include "public-api/document_media_result.h"
#include "public-api/media_result.h"

namespace core {

class WebMediaResultBuilder {
 public:
  explicit WebMediaResultBuilder(std::shared_ptr<const Logging> logger)
      : logger_(std::move(logger)) {}

  // The result keyed by `instructionID`, or none; a module other than the
  // three gives none without a record.
  std::shared_ptr<portica::MediaResult> makeMediaResult(const std::optional<UntypedValue>& body,
                                                        const std::string& instructionID) const;

  std::optional<covenary::CaptureModule> captureModule(const UntypedMap& media) const;
  // The bytes come as base64 text (as the kit's script posts a typed array
  // of bytes), or as numbers, packed (UntypedNumbers, as a page's plain
  // array arrives) or as number objects: each number becomes its lowest
  // eight bits (256 is 0, -1 is 255).
  std::optional<platform::Data> fileData(const UntypedMap& media) const;
  std::shared_ptr<portica::DocumentMediaResult> makeDocumentMediaResult(
      const UntypedMap& media, const std::string& key, const portica::MediaFile& mediaFile) const;

 private:
  std::shared_ptr<const Logging> logger_;
};

}  // namespace core
