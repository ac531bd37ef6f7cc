#pragma once
// A step of any kind, coded with its type tag:
//   {"type": <module name>, "value": <Base64 of the step's own JSON>}
// The inner JSON is always made and read by a coder in its default settings.
// Reading also accepts the flat form, in which the step's own members stand
// beside "type" and "value" is missing or null.

#include <memory>

#include "platform/coding/coding_fwd.h"
#include "public-api/step.h"

namespace portica {

struct AnyStep {
  std::shared_ptr<const Step> wrapped;

  void encode(platform::Encoder& encoder) const;
  // Throws AnyStepError for a tag that names none of the public step kinds,
  // and data corrupted at "value" for a value whose "type" names another kind
  // than the tag; errors of the inner decoding pass through unchanged.
  static AnyStep decode(const platform::Decoder& decoder);
};

}  // namespace portica
