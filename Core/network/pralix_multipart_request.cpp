/*
 * Builds the header and the body of a form upload from separate formData() calls, so an
 * implementation must give the same boundary each time.
 */
#include "Core/network/pralix_multipart_request.h"

namespace core {

std::optional<RequestHeaders> PralixMultipartRequest::additionalHeaders() const {
  return RequestHeaders{
      {RequestHeader::contentType(), "multipart/form-data; boundary=" + formData().boundary}};
}

std::optional<RequestBody> PralixMultipartRequest::body() const {
  const FormData form = formData();
  platform::Data bytes(*form.data);
  // Boundary `abc` gives the last line `--abc--`; the form's own bytes must already end with a
  // line break.
  const std::string closing = "--" + form.boundary + "--\r\n";
  bytes.bytes.insert(bytes.bytes.end(), closing.begin(), closing.end());
  return RequestBody::data(std::move(bytes));
}

}  // namespace core
