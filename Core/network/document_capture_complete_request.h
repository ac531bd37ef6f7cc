#pragma once
// Completes the document-capture task of a workflow run with the identifiers
// of the captured document media.

#include <string>
#include <tuple>
#include <vector>

#include "Core/network/pralix_request.h"
#include "platform/coding/coding_fields.h"

namespace core {

struct CompleteDocumentCaptureMedia {
  std::string uuid;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("uuid", &CompleteDocumentCaptureMedia::uuid)};
  }
  bool operator==(const CompleteDocumentCaptureMedia&) const = default;
};

// {"medias": [{"uuid": ...}, ...]}
struct CompleteDocumentCaptureBody {
  std::vector<CompleteDocumentCaptureMedia> medias;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("medias", &CompleteDocumentCaptureBody::medias)};
  }
};

class DocumentCaptureCompleteRequest : public PralixRequest {
 public:
  // One media per identifier, in the order given, repeats kept.
  explicit DocumentCaptureCompleteRequest(const std::vector<std::string>& mediaIds);

  const std::vector<CompleteDocumentCaptureMedia>& medias() const { return medias_; }

  PralixPath pralixPath() const override { return pralixPath_; }
  RequestMethod method() const override { return method_; }
  std::optional<RequestBody> body() const override;
  // "Accept: */*".
  std::optional<RequestHeaders> additionalHeaders() const override;

 private:
  PralixPath pralixPath_;
  RequestMethod method_;
  std::vector<CompleteDocumentCaptureMedia> medias_;
};

}  // namespace core
