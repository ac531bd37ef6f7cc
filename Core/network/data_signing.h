#pragma once
// Signs one upload so that the service can tell it was made by the kit and
// not altered.

#include <exception>
#include <optional>
#include <string>

#include "Core/foundation/untyped_value.h"
#include "Core/network/input_stream_utility.h"

namespace core {

struct UploadSignature {
  // Base64 HMAC-SHA256, 44 characters.
  std::string signature;
  // The applicant identifier followed by the signing time in whole seconds.
  std::string captureNonce;

  bool operator==(const UploadSignature&) const = default;
};

class DataSigningError : public std::exception {
 public:
  enum class Kind { metadataSerializationFailed };
  static DataSigningError metadataSerializationFailed() { return DataSigningError(); }
  Kind kind() const { return Kind::metadataSerializationFailed; }
  const char* what() const noexcept override { return "metadataSerializationFailed"; }
  bool operator==(const DataSigningError&) const { return true; }

 private:
  DataSigningError() = default;
};

class DataSigning {
 public:
  virtual ~DataSigning() = default;
  // Signs the whole source with the given metadata (even an empty one) or,
  // when none is given, with the device's SDK metadata.
  virtual UploadSignature sign(const InputStreamUtility::Source& uploadDataType,
                               const std::optional<UntypedMap>& customMetadata) const = 0;
};

}  // namespace core
