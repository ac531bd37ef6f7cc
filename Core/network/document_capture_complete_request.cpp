/*
 * Wraps each media identifier once, at construction, and builds the JSON body of the POST request
 * from that list whenever it is asked for.
 */
#include "Core/network/document_capture_complete_request.h"

namespace core {

DocumentCaptureCompleteRequest::DocumentCaptureCompleteRequest(
    const std::vector<std::string>& mediaIds)
    : pralixPath_(PralixPath::documentComplete()), method_(RequestMethod::post) {
  medias_.reserve(mediaIds.size());
  for (const auto& id : mediaIds) medias_.push_back({id});
}

// Identifiers "a" and "b" give {"medias": [{"uuid": "a"}, {"uuid": "b"}]}; an empty list still
// gives a body, with an empty array.
std::optional<RequestBody> DocumentCaptureCompleteRequest::body() const {
  return RequestBody::encodable(CompleteDocumentCaptureBody{medias_});
}

std::optional<RequestHeaders> DocumentCaptureCompleteRequest::additionalHeaders() const {
  return RequestHeaders{{RequestHeader::accept(), "*/*"}};
}

}  // namespace core
