#pragma once
// A request whose body is a multipart form. Offered to native capture
// modules for their uploads; nothing in the kit declares one itself.

#include "Core/network/form_data.h"
#include "Core/network/pralix_request.h"

namespace core {

class PralixMultipartRequest : public PralixRequest {
 public:
  virtual FormData formData() const = 0;

  // "Content-Type: multipart/form-data; boundary=<boundary>", in place of
  // the JSON content type.
  std::optional<RequestHeaders> additionalHeaders() const final;
  // The form's bytes and the closing boundary line, as raw bytes. The form
  // itself is not changed, so every read gives the same bytes.
  std::optional<RequestBody> body() const final;
};

}  // namespace core
