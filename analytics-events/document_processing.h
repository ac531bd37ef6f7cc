/*
 * Bundles figures about one processing run into a value that is complete once constructed and is
 * then encoded as a record.
 */
#pragma once
// How document processing went: retries, rejections, detection and the
// machine-readable zone.

#include <cstdint>
#include <optional>

#include "platform/coding/coding_fwd.h"

namespace eventline {

class DocumentProcessing {
 public:
  DocumentProcessing(std::int64_t captureRetryCount, std::optional<std::int64_t> rejectionCount,
                     std::optional<std::int64_t> maxRetryCount, std::optional<bool> blocking,
                     std::optional<std::int64_t> detectionTakenTime,
                     std::optional<bool> mrzExtracted, std::optional<bool> hasNfcKey,
                     std::optional<bool> deviceNfcCapable);

  void encode(platform::Encoder& encoder) const;

 private:
  // The one mandatory figure. The others are optional, so an unset value stays distinct from a
  // real 0 or false: rejectionCount of nullopt is not the same as 0.
  std::int64_t captureRetryCount_;
  std::optional<std::int64_t> rejectionCount_;
  std::optional<std::int64_t> maxRetryCount_;
  std::optional<bool> blocking_;
  std::optional<std::int64_t> detectionTakenTime_;
  std::optional<bool> mrzExtracted_;
  std::optional<bool> hasNfcKey_;
  std::optional<bool> deviceNfcCapable_;
};

}  // namespace eventline
