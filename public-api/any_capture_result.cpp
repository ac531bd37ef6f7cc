/*
 * Turns a type-erased capture result into a tagged object and back. Encoding writes the result's
 * own type tag and its separately encoded JSON; decoding looks the tag up in a table whose rows
 * pair it with a reader for one concrete class.
 */
#include "public-api/any_capture_result.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/coding/coding.h"
#include "public-api/any_capture_result_error.h"
#include "public-api/document_capture_result.h"
#include "public-api/face_capture_results.h"
#include "public-api/proof_of_address_capture_result.h"

namespace portica {
namespace {

// A value that is present wins, even over result members standing beside it. Without one, the same
// decoder is read again as the result itself.
template <class Result>
AnyCaptureResult readAs(const platform::Decoder& decoder,
                        const std::optional<platform::Data>& value) {
  if (value) return AnyCaptureResult(platform::JSONDecoder{}.decode<Result>(*value));
  return AnyCaptureResult(decoder.decode<Result>());
}

struct Kind {
  std::string_view tag;
  AnyCaptureResult (*read)(const platform::Decoder&, const std::optional<platform::Data>&);
};

// A tag must equal what the class's type() returns, or an encoded result cannot be read back. A
// new result kind needs a row here.
constexpr std::array<Kind, 5> kinds{{
    {"proofOfAddress", readAs<ProofOfAddressCaptureResult>},
    {"document", readAs<DocumentCaptureResult>},
    {"facePhoto", readAs<FacePhotoCaptureResult>},
    {"faceVideo", readAs<FaceVideoCaptureResult>},
    {"faceMotion", readAs<FaceMotionCaptureResult>},
}};

}  // namespace

void AnyCaptureResult::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("type", result_->type());
  object.encode("value", platform::JSONEncoder{}.encode(*result_));
}

AnyCaptureResult AnyCaptureResult::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  const auto type = object.decode<std::string>("type");
  const auto value = object.decodeIfPresent<platform::Data>("value");
  for (const auto& kind : kinds) {
    // The match is exact: "Document" does not find "document" and ends in the throw below.
    if (kind.tag == type) return kind.read(decoder, value);
  }
  throw AnyCaptureResultError::resultTypeDoesNotExist();
}

}  // namespace portica
