#pragma once
// Signs uploads for one run: HMAC-SHA256 over the upload bytes, the metadata
// and the capture nonce, keyed with the applicant identifier and the upload
// signing key.

#include <functional>
#include <memory>

#include "Core/foundation/sdk_config_request_dto.h"
#include "Core/foundation/sdk_token.h"
#include "Core/network/data_signing.h"
#include "Core/network/upload_signing_key.h"
#include "platform/coding/date.h"

namespace core {

class DataSigner : public DataSigning {
 public:
  using SDKConfigRequestDTOFactory = std::function<SDKConfigRequestDTO()>;
  using Clock = std::function<platform::Date()>;

  DataSigner(SDKToken sdkToken, SDKConfigRequestDTOFactory sdkConfigRequestDTOFactory,
             std::shared_ptr<UploadSigningKey> signingKey = UploadSigningKey::shared(),
             Clock now = &platform::Date::now);

  // Reads the whole source on the calling thread. Fails with the source's
  // error (InputStreamUtility::InputStreamError or the stream's own), the
  // signing key's IdvError, the metadata's encoding error, or
  // DataSigningError when the metadata is not a JSON object.
  UploadSignature sign(const InputStreamUtility::Source& uploadDataType,
                       const std::optional<UntypedMap>& customMetadata) const override;

 private:
  SDKToken sdkToken_;
  SDKConfigRequestDTOFactory sdkConfigRequestDTOFactory_;
  std::shared_ptr<UploadSigningKey> signingKey_;
  Clock now_;
};

}  // namespace core
