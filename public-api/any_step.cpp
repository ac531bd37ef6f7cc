/*
 * Writes a step as a tagged object and reads it back. Decoding picks a reader from a table by tag,
 * builds the concrete step, and then compares the name of the step's module with the tag before
 * handing the step out.
 */
#include "public-api/any_step.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/coding/coding.h"
#include "public-api/any_step_error.h"
#include "public-api/document.h"
#include "public-api/face_motion.h"
#include "public-api/face_photo.h"
#include "public-api/face_video.h"
#include "public-api/proof_of_address.h"
#include "public-api/welcome.h"

namespace portica {
namespace {

// Both branches return a newly made step, so a decoded AnyStep never holds an empty pointer.
// Decoding errors leave as exceptions.
template <class Kind>
std::shared_ptr<const Step> readAs(const platform::Decoder& decoder,
                                   const std::optional<platform::Data>& value) {
  if (value) return std::make_shared<const Kind>(platform::JSONDecoder{}.decode<Kind>(*value));
  return std::make_shared<const Kind>(decoder.decode<Kind>());
}

struct StepKind {
  std::string_view tag;
  std::shared_ptr<const Step> (*read)(const platform::Decoder&,
                                      const std::optional<platform::Data>&);
};

// Serves two purposes: decode() finds the reader here, and isKindTag() tells whether a module name
// would be taken for a tag. A new row changes both.
constexpr std::array<StepKind, 6> kinds{{
    {"welcome", readAs<Welcome>},
    {"proofOfAddress", readAs<ProofOfAddress>},
    {"document", readAs<Document>},
    {"facePhoto", readAs<FacePhoto>},
    {"faceVideo", readAs<FaceVideo>},
    {"faceMotion", readAs<FaceMotion>},
}};

bool isKindTag(std::string_view name) {
  for (const auto& kind : kinds) {
    if (kind.tag == name) return true;
  }
  return false;
}

}  // namespace

void AnyStep::encode(platform::Encoder& encoder) const {
  // A list of shared steps can hold an empty pointer; report it rather than crash.
  if (!wrapped) {
    throw platform::EncodingError::invalidValue(
        wrapped, {encoder.codingPath(), "A step list holds no step at this position.", nullptr});
  }
  auto object = encoder.container();
  // The tag comes from the module's name, not from the step's class, which is why decode() has to
  // compare the two.
  object.encode("type", wrapped->module().name());
  object.encode("value", platform::JSONEncoder{}.encode(*wrapped));
}

AnyStep AnyStep::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  const auto type = object.decode<std::string>("type");
  const auto value = object.decodeIfPresent<platform::Data>("value");
  for (const auto& kind : kinds) {
    if (kind.tag != type) continue;
    auto step = kind.read(decoder, value);
    // The step is written under its module's name: a value naming another
    // kind would be read back as that kind, with options of the wrong type.
    const auto& inner = step->module().name();
    // Only a name that is another kind's tag is refused. With type "document", a step named
    // "welcome" throws, while one whose name is in no row passes.
    if (inner != type && isKindTag(inner)) {
      throw platform::DecodingError::dataCorrupted(
          {object.codingPath().appending({"value", std::nullopt}),
           "The step's value is of another kind than its type.", nullptr});
    }
    return AnyStep{std::move(step)};
  }
  // Reached only when no row has the tag; a reader's failure has already thrown its own error.
  throw AnyStepError::unprocessableStep();
}

}  // namespace portica
