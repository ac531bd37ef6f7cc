#pragma once
// The captured sides of a document, shared by the document and the
// proof-of-address contracts: one entry per side or side video, each known by
// its media id. The video keys are snake case on the wire.

#include <optional>
#include <string>
#include <tuple>

#include "module-contracts/key_field.h"
#include "platform/coding/coding_fields.h"

namespace covenary {

// Key table of every sides and ids structure; each declares its own
// CodingKeys enumeration from this list.
#define COVENARY_CAPTURED_SIDES_KEYS(X) \
  X(back)                               \
  X(backVideo, "back_video")            \
  X(front)                              \
  X(frontVideo, "front_video")

// One captured image or video. `Type` is what the contract says the side is.
template <class Tag, class Type>
struct CapturedSideShape {
  std::string id;
  std::optional<Type> type;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("id", &CapturedSideShape::id),
                      platform::field("type", &CapturedSideShape::type)};
  }
};

template <class Keys, class Back, class BackVideo, class Front, class FrontVideo>
struct CapturedSidesShape {
  using CodingKeys = Keys;

  std::optional<Back> back;
  std::optional<BackVideo> backVideo;
  std::optional<Front> front;
  std::optional<FrontVideo> frontVideo;

  static constexpr auto codingFields() {
    return std::tuple{keyField(Keys::back, &CapturedSidesShape::back),
                      keyField(Keys::backVideo, &CapturedSidesShape::backVideo),
                      keyField(Keys::front, &CapturedSidesShape::front),
                      keyField(Keys::frontVideo, &CapturedSidesShape::frontVideo)};
  }
};

}  // namespace covenary
