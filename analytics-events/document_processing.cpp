/*
 * Carries the counts and flags of a processing run from the constructor to a keyed record. Nothing
 * is computed here: the values are stored once and encode hands them on under their keys.
 */
#include "analytics-events/document_processing.h"

#include "analytics-events/record_coding.h"

namespace eventline {

// Argument order matters, because neighbours such as rejectionCount and maxRetryCount share a
// type, and swapping them still compiles. Counts are not range-checked or compared, so 5 retries
// with a maximum of 3 is kept as given.
DocumentProcessing::DocumentProcessing(
    std::int64_t captureRetryCount, std::optional<std::int64_t> rejectionCount,
    std::optional<std::int64_t> maxRetryCount, std::optional<bool> blocking,
    std::optional<std::int64_t> detectionTakenTime, std::optional<bool> mrzExtracted,
    std::optional<bool> hasNfcKey, std::optional<bool> deviceNfcCapable)
    : captureRetryCount_(captureRetryCount),
      rejectionCount_(rejectionCount),
      maxRetryCount_(maxRetryCount),
      blocking_(blocking),
      detectionTakenTime_(detectionTakenTime),
      mrzExtracted_(mrzExtracted),
      hasNfcKey_(hasNfcKey),
      deviceNfcCapable_(deviceNfcCapable) {}

void DocumentProcessing::encode(platform::Encoder& encoder) const {
  using Self = DocumentProcessing;
  // A new field needs an entry here as well as a member, or it is stored but not written.
  detail::encodeRecord(encoder, *this,
                       platform::field("captureRetryCount", &Self::captureRetryCount_),
                       platform::field("rejectionCount", &Self::rejectionCount_),
                       platform::field("maxRetryCount", &Self::maxRetryCount_),
                       platform::field("blocking", &Self::blocking_),
                       platform::field("detectionTakenTime", &Self::detectionTakenTime_),
                       platform::field("mrzExtracted", &Self::mrzExtracted_),
                       platform::field("hasNfcKey", &Self::hasNfcKey_),
                       platform::field("deviceNfcCapable", &Self::deviceNfcCapable_));
}

}  // namespace eventline
