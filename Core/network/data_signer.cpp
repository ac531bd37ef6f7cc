/*
 * Computes an upload's signature together with the nonce that went into it. The source is read
 * fully into memory, then metadata and nonce are appended to form the message, and the applicant
 * identifier followed by the signing key forms the HMAC key. Byte order matters in both, since a
 * different order gives a different signature.
 */
#include "Core/network/data_signer.h"

#include <cstdio>

#include "Core/network/json_utilities.h"
#include "Core/network/sdk_metadata_object.h"

namespace core {

namespace {

// Seconds since 1970 to the nearest whole second, without a decimal point.
std::string timestamp(platform::Date date) {
  // "%.0f" rounds rather than truncates: 1700000000.6 gives "1700000001".
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", date.timeIntervalSince1970());
  return text;
}

void append(platform::Data& data, const platform::Data& more) {
  data.bytes.insert(data.bytes.end(), more.bytes.begin(), more.bytes.end());
}

}  // namespace

DataSigner::DataSigner(SDKToken sdkToken, SDKConfigRequestDTOFactory sdkConfigRequestDTOFactory,
                       std::shared_ptr<UploadSigningKey> signingKey, Clock now)
    : sdkToken_(std::move(sdkToken)),
      sdkConfigRequestDTOFactory_(std::move(sdkConfigRequestDTOFactory)),
      signingKey_(std::move(signingKey)),
      now_(std::move(now)) {}

UploadSignature DataSigner::sign(const InputStreamUtility::Source& uploadDataType,
                                 const std::optional<UntypedMap>& customMetadata) const {
  auto stream = InputStreamUtility::getInputStream(uploadDataType, *FileManager::defaultManager());
  const platform::Data upload = InputStreamUtility::encodeBodyStream(*stream);
  const platform::Data key = signingKey_->key();

  UntypedMap metadata;
  // Metadata given by the caller replaces the SDK's own entirely; the two are not merged.
  if (customMetadata) {
    metadata = *customMetadata;
  } else {
    const UntypedValue object = sdkMetadataObject(sdkConfigRequestDTOFactory_().sdkMetadata);
    const auto* map = object.get<UntypedMap>();
    if (!map) throw DataSigningError::metadataSerializationFailed();
    metadata = *map;
  }

  const std::string& applicantId = sdkToken_.jwtToken.payload.applicantId;
  // The clock is read once, and the same nonce is both signed and returned, so the two cannot
  // differ.
  const std::string captureNonce = applicantId + timestamp(now_());

  platform::Data message = upload;
  // Empty metadata adds no bytes at all, not even "{}".
  if (!metadata.empty()) {
    if (!JSONSerialization::isValidJSONObject(metadata)) {
      throw DataSigningError::metadataSerializationFailed();
    }
    // Sorted keys give equal metadata the same bytes, which a reproducible signature needs.
    append(message, sortedKeysData(metadata));
  }
  append(message, platform::Data::fromString(captureNonce));

  platform::Data keyBytes = platform::Data::fromString(applicantId);
  append(keyBytes, key);

  return {sha256Base64(message, keyBytes), captureNonce};
}

}  // namespace core
